// Where a wx assertion goes: the program reports it as a failure and carries on; a test
// records it and fails. Never a dialog.
#pragma once

#include <functional>
#include <string>

// Installs report as the handler of every wx assertion; the text names the file, line,
// condition and message.
void InstallWxAssertHook(std::function<void(const std::string&)> report);
