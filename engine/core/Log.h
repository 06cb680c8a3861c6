#pragma once
// The engine's info and error log. Lines go to standard error and to the sinks attached in the
// current runtime (tests capture them; the headless runner writes them to its trace). A line
// written while no runtime exists goes to standard error only.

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
    /// Attaches a sink to the current runtime until the returned connection is dropped (or the
    /// runtime ends). Throws std::logic_error when there is no runtime.
    [[nodiscard]] static Connection AddSink(Sink sink);
    /// Whether lines are echoed to standard error (on by default; a setting of the process).
    static void SetEcho(bool echo);
};

/// Booleans in log lines print as True and False.
inline const char* ToText(bool value) {
    return value ? "True" : "False";
}

/// Records every line the current runtime logs while the capture lives; for tests. Make the
/// runtime first.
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
