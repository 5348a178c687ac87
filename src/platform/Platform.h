#pragma once
// Everything that differs between Windows and the other systems lives here and only here.
// Paths are UTF-8 text everywhere in the program; these helpers convert at the OS boundary.
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace voral::platform {

// A file operation that failed. The message is Portuguese and names the file; `code` keeps
// the system's reason for callers that want to tell cases apart.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::string path, std::error_code code)
        : std::runtime_error(message), path_(std::move(path)), code_(code) {}
    const std::string& path() const { return path_; }
    std::error_code code() const { return code_; }

private:
    std::string path_;
    std::error_code code_;
};

// '\\' on Windows, '/' elsewhere.
char nativeSeparator();

// Folder of the running executable, ending with the separator.
std::string executableDir();
// Makes executableDir() answer `dir` (a separator is added when missing); nullopt restores
// the real folder. For tests only.
void setExecutableDirForTesting(std::optional<std::string> dir);

// Value of an environment variable; nullopt when it is not set.
std::optional<std::string> getEnv(const std::string& name);

bool fileExists(const std::string& path); // a regular file (or a link to one)
bool dirExists(const std::string& path);

// Creates the folder and its missing parents. True when the folder exists afterwards.
bool makeDirs(const std::string& path);

// Copies `from` to `to` unless `to` already exists. True when a copy was made.
bool copyFileNoOverwrite(const std::string& from, const std::string& to);

// The whole file as bytes. Throws FileError ("Não foi possível ler o arquivo ...") when the
// file is missing, is a folder or cannot be read.
std::string readFile(const std::string& path);

// Replaces the file's contents so that, whatever happens, it holds either the old bytes or the
// new ones: the bytes go to a temporary file in the same folder, are flushed to the disk, and
// the temporary file is renamed over the target. An existing file keeps its permissions.
// Throws FileError ("Não foi possível gravar o arquivo ...") and removes the temporary file
// on failure; the target is then untouched.
void writeFileAtomic(const std::string& path, std::string_view bytes);

// Creates a new file that only its owner can read and write (on Windows, the folder's rules
// apply) and writes the bytes. Refuses to replace an existing file. Throws FileError.
void writeNewPrivateFile(const std::string& path, std::string_view bytes);

// Size in bytes and last modification time; nullopt when the path is not a readable file.
std::optional<std::uintmax_t> fileSize(const std::string& path);
std::optional<std::chrono::system_clock::time_point> fileModificationTime(const std::string& path);

// The path made absolute against the current folder (no link resolution).
std::string absolutePath(const std::string& path);

// Folder part of a path, ending with the separator ("" when the path has no folder part).
std::string parentDir(const std::string& path);

// Whether windows can be shown: always on Windows; elsewhere when a display server is named
// (DISPLAY or WAYLAND_DISPLAY) or Qt is told which platform to use (QT_QPA_PLATFORM).
bool graphicalDisplayAvailable();

// File name of the Firebird client library when the configuration names none.
std::string defaultFirebirdClientLibrary();

} // namespace voral::platform
