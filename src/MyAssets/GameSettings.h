#pragma once
// Start-time settings, applied once per run by the engine's load-time hook (registered in
// GameSettings.cpp): after the first scene has loaded and its creation steps have run, before its
// first frame. Nothing sets these values again.

class GameSettings {
public:
    GameSettings() = delete;

    /// 60 frames per second, vertical sync off, one touch at a time.
    static void Load();
};
