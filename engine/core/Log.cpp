/*
 * Sends log lines to standard error and to the sinks of the current runtime. Info and Error both
 * go through Write, which echoes first and emits second, so a line is echoed even when no runtime
 * or listener exists. LogCapture is one such sink that stores what it hears.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The sinks of one runtime: a test's capture never hears another runtime's lines.
class LogSinks final : public RuntimeService {
public:
    Signal<const LogLine&> Sinks;
};

// Standard error belongs to the process, so whether lines are echoed there does too.
std::atomic<bool> g_echo = true;

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (g_echo) {
        // The length is passed explicitly because a string_view need not end in a zero byte.
        std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Error ? "error" : "info",
                     static_cast<int>(text.size()), text.data());
    }
    Runtime* runtime = Runtime::TryCurrent();
    LogSinks* sinks = runtime ? runtime->TryService<LogSinks>() : nullptr;
    // Leaving here avoids copying the text into a LogLine that nobody would receive.
    if (!sinks || !sinks->Sinks.HasListeners())
        return;
    sinks->Sinks.Emit(LogLine{level, std::string(text)});
}

Connection Log::AddSink(Sink sink) {
    return Runtime::Current().Service<LogSinks>().Sinks.Connect(std::move(sink));
}

void Log::SetEcho(bool echo) {
    g_echo = echo;
}

// The sink holds this object's address, which is why a capture cannot be copied. _sink is declared
// after _lines, so it is destroyed first and the connection is dropped before the vector goes.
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

// Matches a whole line exactly, not a part of one.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : _lines) {
        if (line.Text == text)
            return true;
    }
    return false;
}

}  // namespace engine
