// What the option files share among themselves; not for use elsewhere.
#pragma once

#include "foundation/WideString.h"

class Options;

// Makes options the process-wide options object (null: none).
void SetOptionsObject(Options* options);

// The text to keep for server entry i: a password field in clear is moved to the secret store
// and replaced by a reference to it (or dropped, with a failure report, when the secret store
// fails), a reference to another entry's secret is copied to this entry's own, and the longest
// of the other fields are shortened until the text fits MaxOptionTextLength.
WideString ProtectServerText(int i, const WideString& text);

// True when the password field of a server entry text holds a password in clear.
bool HasClearServerPassword(const WideString& text);

// True when the password field of text is the reference to entry i's own secret.
bool RefersToOwnSecret(int i, const WideString& text);

// Removes entry i's secret from the secret store when text refers to it.
void ForgetServerPassword(int i, const WideString& text);
