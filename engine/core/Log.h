#pragma once
// The engine's info and error log. Lines go to standard error and to every attached sink
// (tests capture them; the headless runner writes them to its trace).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    using Sink = std::function<void(const LogLine&)>;
    /// Attaches a sink until the returned connection is dropped.
    [[nodiscard]] static Connection AddSink(Sink sink);
    /// Whether lines are echoed to standard error (on by default).
    static void SetEcho(bool echo);
};

/// Booleans in log lines print as True and False.
inline const char* ToText(bool value) {
    return value ? "True" : "False";
}

/// Records every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    Connection _sink;
};

}  // namespace engine
