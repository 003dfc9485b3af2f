#include "foundation/SingleInstance.h"

#include "foundation/Failure.h"
#include "platform/Folders.h"

#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

constexpr uint32_t kConnectTimeoutMs = 1000;
// Longer than the running instance takes to read the request and to hear from its window, so
// that it has withdrawn a request its window did not take before this start gives up on it.
constexpr uint32_t kAnswerTimeoutMs = 5000;

std::mutex s_lock;
InstanceLock s_instanceLock;
std::unique_ptr<InstanceListener> s_listener;

std::string WorkingFolder()
{
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string InstanceLockPath()
{
    return RuntimeFolder() + "/" + kInstanceLockName;
}

std::string InstanceSocketPath()
{
    return RuntimeFolder() + "/" + kInstanceSocketName;
}

bool SingleInstanceCheck(std::unique_ptr<InstanceConnection>& runningInstance)
{
    runningInstance.reset();
    std::string why;
    if (!EnsurePrivateFolder(RuntimeFolder(), &why)) {
        ReportFailure(false, ("SingleInstanceCheck: " + why).c_str(), __FILE__, __LINE__);
        return false;
    }
    InstanceLock::Result result;
    std::string lockError;
    {
        std::lock_guard guard(s_lock);
        if (s_instanceLock.IsHeld()) {
            // This process is the running instance; a fresh lock on the file would say so too.
            InstanceLock probe;
            result = probe.Acquire(InstanceLockPath());
            lockError = probe.Error();
        } else {
            result = s_instanceLock.Acquire(InstanceLockPath());
            lockError = s_instanceLock.Error();
        }
    }
    if (result == InstanceLock::Result::Acquired)
        return false;
    if (result == InstanceLock::Result::Failed) {
        // As with an unusable runtime folder: the program runs on its own, not at all is worse.
        const std::string message = "SingleInstanceCheck: the instance lock cannot be taken (" +
                                    lockError + "); running without it";
        ReportFailure(false, message.c_str(), __FILE__, __LINE__);
        return false;
    }
    runningInstance = InstanceConnection::Connect(InstanceSocketPath(), kConnectTimeoutMs);
    return true;
}

HandOverResult HandOverCommandLine(InstanceConnection& runningInstance, const std::string& path)
{
    if (path.size() > kMaxHandOverPath) {
        ReportFailure(false, "HandOverCommandLine: the path is too long", __FILE__, __LINE__);
        return HandOverResult::Refused;
    }
    const std::string folder = WorkingFolder();
    if (folder.empty() && !path.starts_with('/')) {
        ReportFailure(false, "HandOverCommandLine: the working folder is unknown", __FILE__,
                      __LINE__);
        return HandOverResult::Refused;
    }
    const auto answer =
        runningInstance.SendMessage(EncodeHandOver(folder.empty() ? "/" : folder, path),
                                    kAnswerTimeoutMs);
    switch (answer) {
    case InstanceConnection::Result::Accepted:
        return HandOverResult::Accepted;
    case InstanceConnection::Result::Refused:
        ReportFailure(false, "HandOverCommandLine: the running instance refused the request", __FILE__,
                      __LINE__);
        return HandOverResult::Refused;
    case InstanceConnection::Result::Failed:
        break;
    }
    ReportFailure(false, "HandOverCommandLine: the running instance did not answer", __FILE__, __LINE__);
    return HandOverResult::NotAnswered;
}

bool StartInstanceListener(InstanceListener::Callback onRequest)
{
    std::lock_guard guard(s_lock);
    if (!s_instanceLock.IsHeld()) {
        ReportFailure(false, "StartInstanceListener: this process is not the running instance",
                      __FILE__, __LINE__);
        return false;
    }
    std::string why;
    if (!s_listener)
        s_listener = std::make_unique<InstanceListener>();
    if (!s_listener->Start(InstanceSocketPath(), std::move(onRequest), &why)) {
        ReportFailure(false, ("StartInstanceListener: " + why).c_str(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

void EndSingleInstance()
{
    std::unique_ptr<InstanceListener> listener;
    {
        std::lock_guard guard(s_lock);
        listener = std::move(s_listener);
    }
    // Stopping waits for a running callback, which may call back in here or wait for a thread
    // that does: never under the lock.
    listener.reset();
    std::lock_guard guard(s_lock);
    s_instanceLock.Release();
}
