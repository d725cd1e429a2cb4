// Listing and removing a test's own folder tree.
#pragma once

#include <string>
#include <vector>

// Deletes root and everything below it, read-only files included. A link is
// removed itself, never followed, so nothing outside the tree is touched.
// Missing paths and entries that cannot be deleted are left as they are.
void RemoveTree(const std::wstring& root);

// Every file below root (links not followed), as paths relative to it with
// "\\", in no set order; empty when root is missing or holds no file.
std::vector<std::wstring> ListTree(const std::wstring& root);
