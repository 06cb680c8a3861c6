#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
    Signal<const LogLine&> sinks;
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
    if (!state.sinks.HasListeners())
        return;
    state.sinks.Emit(LogLine{level, std::string(text)});
}

Connection Log::AddSink(Sink sink) {
    return State().sinks.Connect(std::move(sink));
}

void Log::SetEcho(bool echo) {
    State().echo = echo;
}

LogCapture::LogCapture() : _sink(Log::AddSink([this](const LogLine& line) { _lines.push_back(line); })) {}

LogCapture::~LogCapture() = default;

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
