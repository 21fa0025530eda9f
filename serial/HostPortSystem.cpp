#include "serial/HostPortSystem.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#if defined(__unix__) || defined(__APPLE__)
#define IGATE_POSIX_PORTS 1
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

namespace igate {

#ifdef IGATE_POSIX_PORTS

namespace {

std::string ReadSmallFile(const std::string &path, std::size_t limit = 256)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string CommandOf(long pid)
{
    std::string name = ReadSmallFile("/proc/" + std::to_string(pid) + "/comm");
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0'))
        name.pop_back();
    return name;
}

bool ProcessAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string RealPath(const std::string &path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

bool IsNumber(const char *text)
{
    if (*text == '\0')
        return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

// Whether a process has the file open, by its /proc/<pid>/fd links.
bool HasOpen(const std::string &pidDir, const std::string &target)
{
    const std::string fdDir = pidDir + "/fd";
    DIR *fds = ::opendir(fdDir.c_str());
    if (fds == nullptr)
        return false;
    bool found = false;
    char link[PATH_MAX];
    while (const dirent *entry = ::readdir(fds)) {
        if (!IsNumber(entry->d_name))
            continue;
        const std::string fdPath = fdDir + "/" + entry->d_name;
        const ssize_t length = ::readlink(fdPath.c_str(), link, sizeof link - 1);
        if (length > 0
            && target.compare(0, std::string::npos, link, static_cast<std::size_t>(length)) == 0) {
            found = true;
            break;
        }
    }
    ::closedir(fds);
    return found;
}

std::optional<FileFacts> FactsOf(const std::string &path)
{
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    FileFacts facts{status.st_uid, status.st_gid, status.st_mode};
#ifdef __linux__
    facts.deviceMajor = major(status.st_rdev);
    facts.deviceMinor = minor(status.st_rdev);
#endif
    return facts;
}

class HostSystem final : public PortSystem
{
public:
    explicit HostSystem(std::function<std::vector<Message>()> portsFound)
        : portsFound_(std::move(portsFound))
    {
    }

    int probeOpen(const std::string &path) const override
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    }

    bool isTerminal(const std::string &path) const override
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool terminal = ::isatty(fd) == 1;
        ::close(fd);
        return terminal;
    }

    std::optional<FileFacts> fileFacts(const std::string &path) const override
    {
        return FactsOf(path);
    }

    std::string groupName(unsigned gid) const override
    {
        const group *entry = ::getgrgid(gid);
        return entry != nullptr && entry->gr_name != nullptr ? entry->gr_name : std::string();
    }

    bool userListedInGroup(unsigned gid) const override
    {
        const passwd *user = ::getpwuid(::getuid());
        if (user == nullptr)
            return false;
        if (user->pw_gid == gid)
            return true;
        const std::string name = user->pw_name;
        const group *entry = ::getgrgid(gid);
        if (entry == nullptr)
            return false;
        for (char **member = entry->gr_mem; member != nullptr && *member != nullptr; ++member) {
            if (name == *member)
                return true;
        }
        return false;
    }

    bool processHasGroup(unsigned gid) const override
    {
        if (::getegid() == gid)
            return true;
        const int count = ::getgroups(0, nullptr);
        if (count <= 0)
            return false;
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        return got > 0
               && std::find(groups.begin(), groups.begin() + got, static_cast<gid_t>(gid))
                      != groups.begin() + got;
    }

    std::vector<PortHolder> holders(const std::string &path) const override
    {
        std::vector<PortHolder> found;
        const long self = ::getpid();
        const auto add = [&](long pid) {
            if (pid == self)
                return;
            if (std::any_of(found.begin(), found.end(),
                            [pid](const PortHolder &holder) { return holder.pid == pid; }))
                return;
            found.push_back({pid, CommandOf(pid)});
        };
        const std::string target = RealPath(path);
        if (DIR *proc = ::opendir("/proc")) {
            while (const dirent *entry = ::readdir(proc)) {
                if (IsNumber(entry->d_name)
                    && HasOpen(std::string("/proc/") + entry->d_name, target))
                    add(std::strtol(entry->d_name, nullptr, 10));
            }
            ::closedir(proc);
        }
        for (const std::string &candidate : {path, target}) {
            for (const std::string &lockPath : LockFilePaths(candidate)) {
                const std::optional<long> pid = LockFilePid(ReadSmallFile(lockPath));
                if (pid && ProcessAlive(*pid))
                    add(*pid);
            }
        }
        return found;
    }

    std::vector<StaleLock> staleLocks(const std::string &path) const override
    {
        std::vector<StaleLock> stale;
        for (const std::string &candidate : {path, RealPath(path)}) {
            for (const std::string &lockPath : LockFilePaths(candidate)) {
                const std::optional<long> pid = LockFilePid(ReadSmallFile(lockPath));
                struct stat status = {};
                if (!pid || ProcessAlive(*pid) || ::lstat(lockPath.c_str(), &status) != 0)
                    continue;
                // /var/lock is a link to /run/lock: one file, named by its real path.
                const std::string real = RealPath(lockPath);
                if (std::any_of(stale.begin(), stale.end(),
                                [&](const StaleLock &lock) { return lock.path == real; }))
                    continue;
                const passwd *owner = ::getpwuid(status.st_uid);
                stale.push_back(
                    {real, *pid,
                     owner != nullptr && owner->pw_name != nullptr ? owner->pw_name : std::string(),
                     status.st_uid == ::geteuid()});
            }
        }
        return stale;
    }

    std::vector<Message> portsFound() const override
    {
        return portsFound_ ? portsFound_() : std::vector<Message>();
    }

    std::string errorText(int error) const override { return std::strerror(error); }

private:
    std::function<std::vector<Message>()> portsFound_;
};

} // namespace

std::unique_ptr<PortSystem> MakeHostPortSystem(std::function<std::vector<Message>()> portsFound)
{
    return std::make_unique<HostSystem>(std::move(portsFound));
}

bool NamesComputersOwnTerminal(const std::string &path)
{
    const std::optional<FileFacts> facts = FactsOf(path);
    return facts && IsComputersOwnTerminal(*facts);
}

#else

bool NamesComputersOwnTerminal(const std::string &)
{
    return false;
}

#endif

} // namespace igate
