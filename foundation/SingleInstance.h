// Keeps one instance of the program running per user. The first instance holds a lock file in
// the runtime folder for its whole run and listens from its start on a socket beside it; a
// later start finds the lock held, connects to that socket and hands over the file it was
// asked to open.
#pragma once

#include "platform/InstanceChannel.h"

#include <memory>
#include <string>

// The names of the lock file and of the socket in RuntimeFolder().
constexpr const char* kInstanceLockName = "MIVOREL-1e22c1ee-dd2e-11d9-9476-00e08161165f";
constexpr const char* kInstanceSocketName = "MIVOREL-1167139a-dd2d-11d9-9476-00e08161165f";

// True when another instance runs; runningInstance is then a connection to it, or null when
// it did not answer within a second. False when this process now holds the instance lock
// (kept until EndSingleInstance or exit), and also when the runtime folder cannot be made
// private or the lock file cannot be used, which is reported with its cause: the program
// then runs on its own rather than not at all.
// A second call in the same process finds the lock held and returns true.
bool SingleInstanceCheck(std::unique_ptr<InstanceConnection>& runningInstance);

enum class HandOverResult
{
    Accepted,   // the running instance's window took the request
    Refused,    // the request could not be made (a path too long, no working folder) or was
                // refused as malformed
    NotAnswered // the running instance's window did not take it within a few seconds
};

// Asks the running instance to come to the front and open path (resolved against this
// process's working folder; nothing is opened when path is empty). Other than Accepted comes
// with a failure report.
HandOverResult HandOverCommandLine(InstanceConnection& runningInstance, const std::string& path);

// Starts taking hand-overs: onRequest gets each well-formed absolute path (empty: just come to
// the front) on the listener's thread and says whether it is taken; the later start hears so.
// Requires: SingleInstanceCheck returned false.
bool StartInstanceListener(InstanceListener::Callback onRequest);

// Stops the listener and gives up the instance lock. Not from the listener's callback, which
// may meanwhile call the functions here: the wait for it holds no lock.
void EndSingleInstance();

// Where the lock file and the socket are.
std::string InstanceLockPath();
std::string InstanceSocketPath();
