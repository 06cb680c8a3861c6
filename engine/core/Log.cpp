#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.echo) {
        std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info",
                     static_cast<int>(text.size()), text.data());
    }
    if (state.sinks.empty())
        return;
    const LogLine line{level, std::string(text)};
    // A sink may detach itself while it runs, so walk a copy.
    const auto sinks = state.sinks;
    for (const auto& [id, sink] : sinks)
        sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() : _sink(Log::AddSink([this](const LogLine& line) { _lines.push_back(line); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : _lines)
        texts.push_back(line.Text);
    return texts;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> texts;
    for (const auto& line : _lines) {
        if (line.Level == LogLevel::Error)
            texts.push_back(line.Text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : _lines) {
        if (line.Text == text)
            return true;
    }
    return false;
}

}  // namespace engine
