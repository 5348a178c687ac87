#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace voral::platform {
namespace {

// Paths travel as UTF-8; building the path from char8_t keeps Windows from reading them in
// the ANSI code page.
fs::path toPath(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::string fromPath(const fs::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

std::string withSeparator(std::string dir) {
    if (dir.empty() || (dir.back() != '/' && dir.back() != nativeSeparator())) dir += nativeSeparator();
    return dir;
}

// The system's reason in words the user reads; the raw number only for the unusual ones.
std::string reason(std::error_code ec) {
    if (ec == std::errc::no_such_file_or_directory) return "arquivo ou pasta inexistente";
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) return "acesso negado";
    if (ec == std::errc::is_a_directory) return "o caminho é uma pasta, não um arquivo";
    if (ec == std::errc::not_a_directory) return "uma parte do caminho não é uma pasta";
    if (ec == std::errc::no_space_on_device) return "não há espaço no disco";
    if (ec == std::errc::read_only_file_system) return "o disco é somente leitura";
    if (ec == std::errc::filename_too_long) return "o nome do arquivo é longo demais";
    if (ec == std::errc::device_or_resource_busy || ec == std::errc::text_file_busy)
        return "o arquivo está em uso por outro programa";
    if (ec == std::errc::directory_not_empty) return "o caminho é uma pasta, não um arquivo";
    return "erro do sistema " + std::to_string(ec.value());
}

[[noreturn]] void failRead(const std::string& path, std::error_code ec) {
    throw FileError("Não foi possível ler o arquivo " + path + ": " + reason(ec) + ".", path, ec);
}

[[noreturn]] void failWrite(const std::string& path, std::error_code ec) {
    throw FileError("Não foi possível gravar o arquivo " + path + ": " + reason(ec) + ".", path, ec);
}

std::mutex gExeMutex;
std::optional<std::string> gExeOverride;
std::atomic<unsigned> gTempCounter{0};

#ifdef _WIN32
std::wstring toWide(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string fromWide(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::error_code lastError() { return std::error_code(static_cast<int>(GetLastError()), std::system_category()); }
#else
std::error_code lastError() { return std::error_code(errno, std::generic_category()); }
#endif

std::string tempNameFor(const fs::path& target) {
#ifdef _WIN32
    const unsigned long pid = GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    std::string nome = ".";
    nome += fromPath(target.filename());
    nome += ".tmp" + std::to_string(pid) + "_" + std::to_string(gTempCounter.fetch_add(1));
    return fromPath(target.parent_path() / toPath(nome));
}

} // namespace

char nativeSeparator() {
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string executableDir() {
    {
        std::lock_guard lock(gExeMutex);
        if (gExeOverride) return *gExeOverride;
    }
    std::string exe;
#ifdef _WIN32
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) break;
        if (n < buf.size()) {
            buf.resize(n);
            exe = fromWide(buf);
            break;
        }
        buf.resize(buf.size() * 2);
    }
#elif defined(__linux__)
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) exe = fromPath(p);
#endif
    if (exe.empty()) {
        std::error_code cwdEc;
        return withSeparator(fromPath(fs::current_path(cwdEc)));
    }
    return parentDir(exe);
}

void setExecutableDirForTesting(std::optional<std::string> dir) {
    std::lock_guard lock(gExeMutex);
    if (dir) gExeOverride = withSeparator(*dir);
    else gExeOverride.reset();
}

std::optional<std::string> getEnv(const std::string& name) {
#ifdef _WIN32
    const std::wstring wname = toWide(name);
    const DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
    if (n == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::wstring buf(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(wname.c_str(), buf.data(), n);
    buf.resize(got);
    return fromWide(buf);
#else
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
#endif
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(toPath(path), ec);
}

bool dirExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(toPath(path), ec);
}

bool makeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(toPath(path), ec);
    return dirExists(path);
}

bool copyFileNoOverwrite(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (fs::exists(toPath(to), ec)) return false;
    if (!fileExists(from)) return false;
    return fs::copy_file(toPath(from), toPath(to), fs::copy_options::none, ec) && !ec;
}

std::string readFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(toPath(path), ec);
    if (ec || !fs::exists(st)) failRead(path, std::make_error_code(std::errc::no_such_file_or_directory));
    if (fs::is_directory(st)) failRead(path, std::make_error_code(std::errc::is_a_directory));

    std::string bytes;
#ifdef _WIN32
    HANDLE h = CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) failRead(path, lastError());
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            const std::error_code err = lastError();
            CloseHandle(h);
            failRead(path, err);
        }
        if (got == 0) break;
        bytes.append(buf, got);
    }
    CloseHandle(h);
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) failRead(path, lastError());
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            const std::error_code err = lastError();
            ::close(fd);
            failRead(path, err);
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
#endif
    return bytes;
}

void writeNewPrivateFile(const std::string& path, std::string_view bytes) {
#ifdef _WIN32
    const std::wstring w = toWide(path);
    HANDLE h = CreateFileW(w.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) failWrite(path, lastError());
    DWORD wrote = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size() &&
                    FlushFileBuffers(h);
    const std::error_code err = ok ? std::error_code() : lastError();
    CloseHandle(h);
    if (!ok) {
        DeleteFileW(w.c_str());
        failWrite(path, err);
    }
#else
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) failWrite(path, lastError());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::error_code err = lastError();
            ::close(fd);
            ::unlink(path.c_str());
            failWrite(path, err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::error_code err = lastError();
        ::unlink(path.c_str());
        failWrite(path, err);
    }
#endif
}

void writeFileAtomic(const std::string& path, std::string_view bytes) {
    fs::path target = toPath(path);
    std::error_code ec;
    // Writing through a link must replace the file it points to, not the link.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (fs::is_directory(target, ec)) failWrite(path, std::make_error_code(std::errc::is_a_directory));
    const std::string tmp = tempNameFor(target);

#ifdef _WIN32
    const std::wstring wtmp = toWide(tmp);
    HANDLE h = CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) failWrite(path, lastError());
    auto abandon = [&](std::error_code err) {
        CloseHandle(h);
        DeleteFileW(wtmp.c_str());
        failWrite(path, err);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr)) abandon(lastError());
        done += wrote;
    }
    if (!FlushFileBuffers(h)) abandon(lastError());
    CloseHandle(h);
    if (!MoveFileExW(wtmp.c_str(), target.wstring().c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::error_code err = lastError();
        DeleteFileW(wtmp.c_str());
        failWrite(path, err);
    }
#else
    const std::string targetNative = fromPath(target);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) failWrite(path, lastError());
    auto abandon = [&](std::error_code err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        failWrite(path, err);
    };
    struct stat old {};
    if (::stat(targetNative.c_str(), &old) == 0) {
        // Keep the replaced file's permissions and, when allowed, its owner; failing either
        // only leaves the defaults of a new file.
        (void)::fchmod(fd, old.st_mode & 07777);
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            abandon(lastError());
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (::fsync(fd) != 0) abandon(lastError());
    if (::close(fd) != 0) {
        const std::error_code err = lastError();
        ::unlink(tmp.c_str());
        failWrite(path, err);
    }
    if (::rename(tmp.c_str(), targetNative.c_str()) != 0) {
        const std::error_code err = lastError();
        ::unlink(tmp.c_str());
        failWrite(path, err);
    }
    // Make the rename itself durable.
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int dfd = ::open(fromPath(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#endif
}

std::optional<std::uintmax_t> fileSize(const std::string& path) {
    std::error_code ec;
    const auto n = fs::file_size(toPath(path), ec);
    if (ec) return std::nullopt;
    return n;
}

std::optional<std::chrono::system_clock::time_point> fileModificationTime(const std::string& path) {
    std::error_code ec;
    const auto t = fs::last_write_time(toPath(path), ec);
    if (ec) return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(t));
}

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::absolute(toPath(path), ec);
    return ec ? path : fromPath(p);
}

std::string parentDir(const std::string& path) {
#ifdef _WIN32
    const auto pos = path.find_last_of("\\/:");
#else
    const auto pos = path.find_last_of('/');
#endif
    if (pos == std::string::npos) return {};
    return path.substr(0, pos + 1);
}

bool graphicalDisplayAvailable() {
#ifdef _WIN32
    return true;
#else
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const auto valor = getEnv(v);
        if (valor && !valor->empty()) return true;
    }
    return false;
#endif
}

std::string defaultFirebirdClientLibrary() {
#ifdef _WIN32
    return "fbclient.dll";
#elif defined(__APPLE__)
    return "libfbclient.dylib";
#else
    return "libfbclient.so.2";
#endif
}

} // namespace voral::platform
