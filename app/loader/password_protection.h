#pragma once
// Saved passwords in the protected form of the system's per-user data
// protection. A protected value begins with a NUL byte, which no plain
// password can begin with (it would be empty), so the plain values of older
// files are told apart without guessing.
#include "foundation/string.h"

// The protected form of a password; empty for an empty password or when the
// system refused (the password is then not saved at all).
string protectPassword(const string& password);

// True when the saved value carries the protected form's marker.
bool isProtectedPassword(const string& saved);

// The password of a saved value: a plain value as it is, a protected one
// unprotected; empty when a protected value cannot be unprotected.
string unprotectPassword(const string& saved);
