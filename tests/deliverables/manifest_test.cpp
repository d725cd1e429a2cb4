// The application manifest each program carries (resource type 24, id 1), as
// the system reads it at start: the rights it asks for, the systems it
// declares, and the common controls the setup's own system dialogs use.
#include <gtest/gtest.h>

#include <windows.h>

#include <pugixml.hpp>

#include <set>
#include <string>
#include <vector>

#include "DataModule.h"

namespace {

// These strings are compared with what NamespaceOf returns, which is the raw xmlns value in effect
// on the element.
const wchar_t kAsmV1[] = L"urn:schemas-microsoft-com:asm.v1";
const wchar_t kAsmV3[] = L"urn:schemas-microsoft-com:asm.v3";
const wchar_t kCompatibility[] = L"urn:schemas-microsoft-com:compatibility.v1";

struct Expected {
    const wchar_t* path;
    const wchar_t* level;
    bool commonControls;  // the setup shows the system's message boxes and folder browser
};

// The uninstaller asks for the same rights as the setup and also declares common controls. Only
// the main program runs asInvoker and carries none.
const Expected kPrograms[] = {
    {ORVOSETUP_EXE, L"requireAdministrator", true},
    {ORVOUNINSTALL_EXE, L"requireAdministrator", true},
    {ORVOMAIN_EXE, L"asInvoker", false},
};

// Windows 7, 8, 8.1, and 10 and 11 (one id).
const std::set<std::wstring> kSupportedOs = {
    L"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    L"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    L"{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    L"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
};

// Non-ASCII characters become '?', which is enough for trace output.
std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

// Only ASCII letters are lowered, so an Id written in upper-case hex still matches the lower-case
// entries in kSupportedOs.
std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

// A prefixed name such as "asmv3:trustInfo" gives "trustInfo", and an unprefixed name is returned
// whole.
std::wstring LocalName(pugi::xml_node node)
{
    const std::wstring name = node.name();
    const size_t colon = name.find(L':');
    return colon == std::wstring::npos ? name : name.substr(colon + 1);
}

// The namespace the element's name is in, from the xmlns declarations on it
// and its ancestors.
std::wstring NamespaceOf(pugi::xml_node node)
{
    // A prefix is looked up as xmlns:prefix and no prefix as the default xmlns. Walking upward,
    // the nearest declaration wins, and the result is empty when there is none.
    const std::wstring name = node.name();
    const size_t colon = name.find(L':');
    const std::wstring attribute = colon == std::wstring::npos ? L"xmlns" : L"xmlns:" + name.substr(0, colon);
    for (pugi::xml_node n = node; n; n = n.parent())
        if (pugi::xml_attribute declared = n.attribute(attribute.c_str())) return declared.value();
    return L"";
}

// Every element below node whose local name is name, in document order.
std::vector<pugi::xml_node> ElementsNamed(pugi::xml_node node, const std::wstring& name)
{
    // The search is depth-first in pre-order: a match is pushed before any matches inside it. The
    // node itself is never tested.
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (LocalName(child) == name) found.push_back(child);
        for (pugi::xml_node deeper : ElementsNamed(child, name)) found.push_back(deeper);
    }
    return found;
}

// The local names from the document's root down to node, joined by "/".
std::wstring PathOf(pugi::xml_node node)
{
    std::wstring path;
    // The walk stops at the document node, which is not an element, so a path starts at the root
    // element, as in "/assembly/compatibility/application/supportedOS".
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        path = L"/" + LocalName(n) + path;
    return path;
}

// A string-named resource is recorded as all ones, so it can never equal 1 and the vector
// comparison below fails on it.
BOOL CALLBACK CollectManifestId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids)
{
    reinterpret_cast<std::vector<ULONG_PTR>*>(ids)->push_back(IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name)
                                                                                   : ~ULONG_PTR(0));
    return TRUE;
}

TEST(Deliverables, ManifestsDeclareRightsSystemsAndControls)
{
    for (const Expected& e : kPrograms) {
        SCOPED_TRACE(Narrow(e.path));
        DataModule module(e.path);
        ASSERT_NE(nullptr, module.get());
        // One manifest, the one the system reads for a program.
        std::vector<ULONG_PTR> ids;
        // Type 24 is RT_MANIFEST. Every manifest the module carries, under any id, is collected.
        EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(24), CollectManifestId, reinterpret_cast<LONG_PTR>(&ids));
        // The list must be exactly {1}: a second manifest, another id or a string name all fail.
        ASSERT_EQ(std::vector<ULONG_PTR>{1}, ids) << "the program carries no manifest of id 1, or more than one";
        HRSRC info = FindResourceW(module.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
        ASSERT_NE(nullptr, info);
        const void* bytes = LockResource(LoadResource(module.get(), info));
        ASSERT_NE(nullptr, bytes);
        pugi::xml_document doc;
        // The size comes from SizeofResource because resource data carries no terminator. The
        // bytes are parsed as UTF-8.
        ASSERT_TRUE(
            doc.load_buffer(bytes, SizeofResource(module.get(), info), pugi::parse_default, pugi::encoding_utf8));
        pugi::xml_node assembly = doc.document_element();
        EXPECT_EQ(L"assembly", LocalName(assembly));
        EXPECT_EQ(kAsmV1, NamespaceOf(assembly));
        EXPECT_STREQ(L"1.0", assembly.attribute(L"manifestVersion").value());

        const std::vector<pugi::xml_node> levels = ElementsNamed(assembly, L"requestedExecutionLevel");
        // Exactly one requestedExecutionLevel may appear anywhere in the manifest, not just at the
        // expected path.
        ASSERT_EQ(1u, levels.size());
        EXPECT_EQ(L"/assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel", PathOf(levels[0]));
        EXPECT_EQ(kAsmV3, NamespaceOf(levels[0]));
        EXPECT_STREQ(e.level, levels[0].attribute(L"level").value());
        EXPECT_STREQ(L"false", levels[0].attribute(L"uiAccess").value());

        std::set<std::wstring> systems;
        // Every supportedOS must sit at the compatibility path. The collected set must then equal
        // kSupportedOs, so a missing or extra id fails, while a repeated id collapses into one.
        for (pugi::xml_node os : ElementsNamed(assembly, L"supportedOS")) {
            EXPECT_EQ(L"/assembly/compatibility/application/supportedOS", PathOf(os));
            EXPECT_EQ(kCompatibility, NamespaceOf(os));
            systems.insert(Lower(os.attribute(L"Id").value()));
        }
        EXPECT_EQ(kSupportedOs, systems);

        bool controls = false;
        // Only the common-controls identity is checked here. Any other assemblyIdentity is
        // skipped.
        for (pugi::xml_node id : ElementsNamed(assembly, L"assemblyIdentity")) {
            if (std::wstring(id.attribute(L"name").value()) != L"Microsoft.Windows.Common-Controls") continue;
            controls = true;
            EXPECT_EQ(L"/assembly/dependency/dependentAssembly/assemblyIdentity", PathOf(id));
            EXPECT_STREQ(L"win32", id.attribute(L"type").value());
            EXPECT_STREQ(L"6.0.0.0", id.attribute(L"version").value());
            EXPECT_STREQ(L"6595b64144ccf1df", id.attribute(L"publicKeyToken").value());
        }
        // A program that should not depend on common controls fails if it declares the dependency.
        EXPECT_EQ(e.commonControls, controls);
    }
}

}  // namespace
