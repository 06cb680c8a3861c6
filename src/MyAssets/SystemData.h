#pragma once
// The player's system options: sound muted, vibration on.

class SystemData {
public:
    SystemData(const SystemData& systemData)
        : IsMute(systemData.IsMute), IsVibration(systemData.IsVibration) {}
    SystemData(bool isMute, bool isVibration) : IsMute(isMute), IsVibration(isVibration) {}
    SystemData& operator=(const SystemData&) = default;

    bool IsMute;
    bool IsVibration;
};
