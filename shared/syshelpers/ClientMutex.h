// The mutex the running client holds for as long as it runs: the setup and
// the launcher look for it to tell whether the client must be stopped first.
#pragma once

inline constexpr wchar_t kClientMutexName[] = L"Fraymark";
