#pragma once
// engine::AssetError: a scene, template or asset file that cannot be used. The message reads
// "<file>: <json path>: <reason>", the JSON path in the form $.objects[0].components[1].fields.Speed
// ("$" for the whole file; a malformed file gives the line and column instead).

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string path, std::string reason)
        : std::runtime_error(file + ": " + path + ": " + reason),
          _file(std::move(file)),
          _path(std::move(path)),
          _reason(std::move(reason)) {}

    const std::string& File() const { return _file; }
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

private:
    std::string _file, _path, _reason;
};

}  // namespace engine
