// The user interface each program carries: every resource its windows load by
// name, well-formed XML, skins that exist with images that fit them, elements
// the dialogs look up, and texts that both translation tables translate.
#include <gtest/gtest.h>

#include <windows.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataModule.h"

namespace {

std::string Narrow(const std::wstring& w)
{
    std::string s;
    for (wchar_t c : w) s += c < 128 ? static_cast<char>(c) : '?';
    return s;
}

// Names come back from EnumResourceNamesW upper-cased, so expected names are converted with this
// before comparison.
std::wstring Upper(std::wstring s)
{
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
    return s;
}

// "type:name" split at the first colon.
std::pair<std::wstring, std::wstring> SplitId(const std::wstring& id)
{
    // "LAYOUT:page_begin" gives ("LAYOUT", "page_begin"), and "a:b:c" gives ("a", "b:c"). With no
    // colon, the type is empty and the whole string is the name.
    size_t colon = id.find(L':');
    if (colon == std::wstring::npos) return {L"", id};
    return {id.substr(0, colon), id.substr(colon + 1)};
}

// Spaces, tabs and line breaks are stripped from both ends, and an all-blank string gives an empty
// one.
std::wstring Trim(std::wstring s)
{
    const wchar_t* blanks = L" \t\r\n";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::wstring::npos) return L"";
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// A program's resources, read from its file as data.
class Program {
public:
    // file_ is declared before module_, so it is built first and module_ copies its handle. file_
    // frees that handle when the Program goes.
    explicit Program(const wchar_t* path) : file_(path), module_(file_.get()) {}

    bool Loaded() const { return module_ != nullptr; }

    // Icons live under RT_GROUP_ICON, like the framework's resource provider asks for them.
    static LPCWSTR Win32Type(const std::wstring& type)
    {
        // For any type other than ICON, the returned pointer points into the caller's string, so
        // it is used only within the caller's expression.
        return _wcsicmp(type.c_str(), L"ICON") == 0 ? RT_GROUP_ICON : type.c_str();
    }

    std::string Bytes(const std::wstring& type, const std::wstring& name) const
    {
        HRSRC res = FindResourceW(module_, name.c_str(), Win32Type(type));
        if (!res) return {};
        // The data is copied with its exact size. A missing or empty resource gives an empty
        // string, which callers treat as absent.
        const char* data = static_cast<const char*>(LockResource(LoadResource(module_, res)));
        return data ? std::string(data, SizeofResource(module_, res)) : std::string();
    }

    bool Xml(pugi::xml_document& doc, const std::wstring& type, const std::wstring& name) const
    {
        std::string bytes = Bytes(type, name);
        // A missing resource is reported as false without parsing anything.
        return !bytes.empty() && doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    }

    bool XmlById(pugi::xml_document& doc, const std::wstring& id) const
    {
        auto parts = SplitId(id);
        // An id with no type prefix fails here, unlike an include's src in ForEachElement, which
        // defaults to LAYOUT.
        return !parts.first.empty() && Xml(doc, parts.first, parts.second);
    }

    // Every name of a resource type, as stored (the resource compiler upper-cases them).
    std::vector<std::wstring> Names(const wchar_t* type) const
    {
        std::vector<std::wstring> names;
        // The vector stays empty when the module has no resources of that type.
        EnumResourceNamesW(module_, type, CollectName, reinterpret_cast<LONG_PTR>(&names));
        return names;
    }

private:
    static BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out)
    {
        // Integer ids are skipped, so only string names are collected.
        if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::wstring>*>(out)->push_back(name);
        return TRUE;
    }

    DataModule file_;
    HMODULE module_;
};

struct Expectation {
    const wchar_t* path;
    std::vector<std::wstring> resources;  // type:name
    std::vector<std::wstring> pngs;       // names under PNG
    // Layout name and the elements the program finds in that window ("name"
    // or "name=tag"); "#1" names the element with id 1.
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> windows;
    std::vector<std::wstring> languageImages;                      // images whose state the language index picks
    std::vector<std::pair<std::wstring, std::wstring>> codeTexts;  // (context, text) the code translates
};

// gtest uses this to print a parameter in failure messages and test listings, so the program path
// is shown.
void PrintTo(const Expectation& e, std::ostream* os)
{
    *os << Narrow(e.path);
}

// Both the setup and the uninstaller are checked against this list and the two below, as
// kExpectations shows.
const std::vector<std::wstring> kSetupResources = {L"UIDEF:XML_INIT",
                                                   L"VALUES:string",
                                                   L"VALUES:color",
                                                   L"VALUES:skin",
                                                   L"LAYOUT:XML_MAINWND",
                                                   L"LAYOUT:XML_SELLANG",
                                                   L"LAYOUT:page_begin",
                                                   L"LAYOUT:page_license",
                                                   L"LAYOUT:page_config",
                                                   L"LAYOUT:page_installing",
                                                   L"LAYOUT:page_end",
                                                   L"LAYOUT:XML_QUERYWND",
                                                   L"LAYOUT:XML_UNMAINWND",
                                                   L"LAYOUT:page_unconfig",
                                                   L"LAYOUT:page_uninstalling",
                                                   L"LAYOUT:page_unend",
                                                   L"TRANSLATOR:lang_cn",
                                                   L"TRANSLATOR:lang_en",
                                                   L"ICON:ICON_LOGO"};

const std::vector<std::wstring> kSetupPngs = {L"ID_BTN_CLOSE_SMALL",
                                              L"ID_BTN_MIN_SMALL",
                                              L"ID_VSCROLLBAR",
                                              L"Orvo_logo",
                                              L"bkgnd",
                                              L"begin_note",
                                              L"change_dir",
                                              L"check",
                                              L"check_focus",
                                              L"dlg_shadow",
                                              L"finish_note",
                                              L"focus",
                                              L"fs_01",
                                              L"fs_02",
                                              L"fs_03",
                                              L"fs_04",
                                              L"lang_bkgnd",
                                              L"next",
                                              L"progressbar",
                                              L"progressbar_bkgnd",
                                              L"select_lang_bkgnd",
                                              L"select_lang_next",
                                              L"select_lang_sep",
                                              L"step",
                                              L"step_uninstall",
                                              L"user_permit_bkgnd",
                                              L"hint",
                                              L"button"};

const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> kSetupWindows = {
    {L"XML_SELLANG", {L"img_logo=img", L"btn_close", L"item_chinese_simplified", L"item_english", L"btn_goon"}},
    {L"XML_MAINWND",
     {L"img_logo=img",
      L"btn_close",
      L"btn_min",
      L"page_begin",
      L"page_license",
      L"page_config",
      L"page_installing",
      L"page_end",
      L"img_begin_note=img",
      L"link_to_license=link",
      L"btn_to_config",
      L"re_license=richedit",
      L"btn_from_license_to_config",
      L"edit_location=edit",
      L"btn_change_dir",
      L"txt_required_space=text",
      L"txt_available_space=text",
      L"check_create_desktop_shortcut=check",
      L"check_create_start_menu_shortcut=check",
      L"check_auto_run=check",
      L"btn_to_install",
      L"img_feather_show_01=img",
      L"img_feather_show_02=img",
      L"img_feather_show_03=img",
      L"img_feather_show_04=img",
      L"prg_installing=progress",
      L"img_finish_note=img",
      L"check_run_right_now=check",
      L"btn_finish"}},
    {L"XML_QUERYWND", {L"btn_close", L"txt_promption=text", L"#1", L"#2"}},
    {L"XML_UNMAINWND",
     {L"img_logo=img", L"btn_close", L"btn_min", L"page_unconfig", L"page_uninstalling", L"page_unend",
      L"btn_to_uninstall", L"btn_to_cancel", L"prg_installing=progress", L"btn_finish"}}};

// An empty context uses the shared context that Translates falls back to.
const std::vector<std::pair<std::wstring, std::wstring>> kSetupCodeTexts = {{L"", L"SureToExit"},
                                                                            {L"", L"SureToExitUn"},
                                                                            {L"", L"FailedToInstall"},
                                                                            {L"", L"FolderRightsFailed"},
                                                                            {L"", L"FailedToUninstall"},
                                                                            {L"", L"DestinationFolderDoesNotExist"},
                                                                            {L"", L"SpaceAvailableIsNotEnough"},
                                                                            {L"", L"FolderHoldsOtherFiles"},
                                                                            {L"", L"Orvoesports"},
                                                                            {L"", L"UninstallOrvoesports"},
                                                                            {L"", L"Publisher"},
                                                                            {L"", L"Location"}};

// The uninstaller has no language images to check. The main program's code texts are looked up in
// the "dlg_main" context first.
const Expectation kExpectations[] = {
    {ORVOSETUP_EXE,
     kSetupResources,
     kSetupPngs,
     kSetupWindows,
     {L"img_logo", L"img_begin_note", L"img_finish_note", L"img_feather_show_01", L"img_feather_show_02",
      L"img_feather_show_03", L"img_feather_show_04"},
     kSetupCodeTexts},
    {ORVOUNINSTALL_EXE, kSetupResources, kSetupPngs, kSetupWindows, {}, kSetupCodeTexts},
    {ORVOMAIN_EXE,
     {L"UIDEF:XML_INIT", L"VALUES:string", L"VALUES:color", L"VALUES:skin", L"LAYOUT:XML_MAINWND",
      L"TRANSLATOR:lang_cn", L"TRANSLATOR:lang_en", L"ICON:ICON_LOGO"},
     {L"ID_BTN_CLOSE_SMALL", L"ID_BTN_MIN_SMALL", L"ID_ORVOLOGO", L"ID_VSCROLLBAR", L"bg", L"bg_head", L"bg_bottom",
      L"bg_main", L"bg_shadow", L"prog_fg", L"prog_bg"},
     {{L"XML_MAINWND",
       {L"btn_close", L"btn_min", L"btn_restore", L"current_version=text", L"progress=progress", L"server_status=text",
        L"txt_notice=richedit", L"txt_number=text", L"txt_progress=text", L"txt_speed=text"}}},
     {},
     {{L"dlg_main", L"updateError"}, {L"dlg_main", L"UpdateComplete"}}},
};

// Calls visit on every element of a layout, an "include" replaced by the
// fragment it names, as the element tree builds it.
void ForEachElement(const Program& program, pugi::xml_node node, const std::function<void(pugi::xml_node)>& visit,
                    int depth = 0)
{
    // depth grows for ordinary child nesting as well as includes, so 16 caps the total nesting
    // depth. A failed ASSERT ends only this call, but it marks the test failed.
    ASSERT_LT(depth, 16) << "includes nest too deep";
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // include is matched without regard to case. Its src is "type:name", or a bare name that
        // is read as LAYOUT.
        if (_wcsicmp(child.name(), L"include") == 0) {
            auto id = SplitId(child.attribute(L"src").value());
            pugi::xml_document fragment;
            ASSERT_TRUE(program.Xml(fragment, id.first.empty() ? std::wstring(L"LAYOUT") : id.first, id.second))
                << Narrow(child.attribute(L"src").value());
            // The fragment's children stand in place of the include, and the include element
            // itself is never passed to visit.
            ForEachElement(program, fragment.child(L"include"), visit, depth + 1);
            continue;
        }
        visit(child);
        ForEachElement(program, child, visit, depth + 1);
    }
}

// What the UI definition brings: its document and the sections it redirects
// to value tables.
class UiDefinition {
public:
    explicit UiDefinition(const Program& program) : program_(program)
    {
        // The definition counts as loaded only when XML_INIT parses and has a UIDEF root.
        loaded_ = program.Xml(uidef_, L"UIDEF", L"XML_INIT") && uidef_.child(L"UIDEF");
    }
    bool Loaded() const { return loaded_; }

    // The section as the framework reads it: a "src" attribute replaces it
    // with the same-named element of the resource it names.
    pugi::xml_node Section(const wchar_t* name)
    {
        // A missing section is an empty node whose src reads as "", so it is returned as it is,
        // and iterating its children yields none.
        pugi::xml_node section = uidef_.child(L"UIDEF").child(name);
        const wchar_t* src = section.attribute(L"src").value();
        if (!*src) return section;
        // The table is kept in tables_ under the section name, so the returned node lives as long
        // as this object. A second call for the same name parses into that same document again.
        auto& doc = tables_[name];
        if (!program_.XmlById(doc, src)) return pugi::xml_node();
        // The named resource must hold an element named after the section, as in a src of
        // "VALUES:skin" holding <skin>.
        return doc.child(name);
    }

private:
    const Program& program_;
    pugi::xml_document uidef_;
    std::map<std::wstring, pugi::xml_document> tables_;
    bool loaded_ = false;
};

struct Png {
    unsigned width = 0, height = 0;
};

bool ReadPngSize(const std::string& bytes, Png* png)
{
    // 33 bytes covers the 8-byte signature, the IHDR length and type (8 bytes), its 13 data bytes
    // and its 4-byte CRC.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
    };
    // Width and height are big-endian at offsets 16 and 20, following the chunk type. A zero in
    // either dimension is a failure.
    png->width = be32(16);
    png->height = be32(20);
    return png->width && png->height;
}

using Table = std::map<std::pair<std::wstring, std::wstring>, std::wstring>;

bool LoadTranslations(const Program& program, const wchar_t* name, Table* table, std::wstring* guid)
{
    pugi::xml_document doc;
    if (!program.Xml(doc, L"TRANSLATOR", name)) return false;
    // The GUID is kept as written. BothLanguagesTranslateEveryText checks its length and that the
    // two tables differ.
    pugi::xml_node language = doc.child(L"language");
    *guid = language.attribute(L"guid").value();
    // Each entry is keyed by (context name, source). A repeated pair keeps the last translation,
    // and a missing translation stores an empty string.
    for (pugi::xml_node context : language.children(L"context"))
        for (pugi::xml_node message : context.children(L"message"))
            (*table)[{context.attribute(L"name").value(), message.child(L"source").child_value()}] =
                message.child(L"translation").child_value();
    // A table without any message fails the load.
    return !table->empty();
}

// The translator looks in the context, then in the shared empty one.
bool Translates(const Table& table, const std::wstring& context, const std::wstring& text)
{
    auto hit = table.find({context, text});
    if (hit == table.end()) hit = table.find({L"", text});
    // The shared context is tried only when the exact pair is absent. A found but empty
    // translation counts as untranslated, even when the shared context has one.
    return hit != table.end() && !hit->second.empty();
}

class ProgramUi : public testing::TestWithParam<Expectation> {};

TEST_P(ProgramUi, CarriesEveryResourceByTypeAndName)
{
    const Expectation& e = GetParam();
    Program program(e.path);
    ASSERT_TRUE(program.Loaded());
    for (const std::wstring& id : e.resources) {
        auto parts = SplitId(id);
        EXPECT_FALSE(program.Bytes(parts.first, parts.second).empty()) << Narrow(id);
    }
    // Stored PNG names are upper-case, hence Upper on the expected name. The following loop checks
    // every PNG carried, listed or not.
    std::vector<std::wstring> pngs = program.Names(L"PNG");
    for (const std::wstring& name : e.pngs)
        EXPECT_NE(pngs.end(), std::find(pngs.begin(), pngs.end(), Upper(name))) << "PNG:" << Narrow(name);
    for (const std::wstring& name : pngs) {
        Png png;
        EXPECT_TRUE(ReadPngSize(program.Bytes(L"PNG", name), &png)) << "PNG:" << Narrow(name);
    }
    // Every XML resource of the program parses, under the root its reader expects.
    const std::pair<const wchar_t*, std::function<bool(const pugi::xml_document&, const std::wstring&)>> roots[] = {
        {L"UIDEF", [](const pugi::xml_document& d, const std::wstring&) { return !!d.child(L"UIDEF"); }},
        {L"VALUES",
         [](const pugi::xml_document& d, const std::wstring& n) {
             // A VALUES resource must have a root named after the resource, compared without case
             // because stored names are upper-case, so VALUES:string holds <string>.
             return !!d.first_child() && _wcsicmp(d.first_child().name(), n.c_str()) == 0;
         }},
        {L"LAYOUT", [](const pugi::xml_document& d,
                       const std::wstring&) { return d.child(L"WUI").child(L"root") || d.child(L"include"); }},
        {L"TRANSLATOR", [](const pugi::xml_document& d, const std::wstring&) { return !!d.child(L"language"); }},
    };
    // Each of the four types must have at least one resource. A LAYOUT may be a full window or an
    // include fragment.
    for (const auto& root : roots) {
        std::vector<std::wstring> names = program.Names(root.first);
        EXPECT_FALSE(names.empty()) << Narrow(root.first);
        for (const std::wstring& name : names) {
            pugi::xml_document doc;
            EXPECT_TRUE(program.Xml(doc, root.first, name) && root.second(doc, name))
                << Narrow(root.first) << ":" << Narrow(name);
        }
    }
}

TEST_P(ProgramUi, IconHasTheSmallAndLargeSizes)
{
    Program program(GetParam().path);
    ASSERT_TRUE(program.Loaded());
    // ICON reads the RT_GROUP_ICON directory: a 6-byte header with the image count at bytes 4-5
    // (little-endian), then one 14-byte entry per image starting with width and height bytes.
    std::string group = program.Bytes(L"ICON", L"ICON_LOGO");
    ASSERT_GE(group.size(), 6u);
    unsigned count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5]) << 8;
    // The size must be exactly the header plus the entries. Three images give 6 + 3*14 = 48 bytes.
    ASSERT_EQ(group.size(), 6 + 14 * count);
    std::set<int> sizes;
    for (unsigned i = 0; i < count; i++) {
        // A 256 px image is stored with a width byte of 0, so it would add 0 to the set and fail
        // the comparison below.
        int w = static_cast<unsigned char>(group[6 + 14 * i]), h = static_cast<unsigned char>(group[7 + 14 * i]);
        EXPECT_EQ(w, h);
        sizes.insert(w);
    }
    // The sizes must be exactly 16, 32 and 48: none missing and no other size.
    EXPECT_EQ((std::set<int>{16, 32, 48}), sizes);
}

TEST_P(ProgramUi, WindowsHaveTheElementsTheDialogsFind)
{
    const Expectation& e = GetParam();
    Program program(e.path);
    ASSERT_TRUE(program.Loaded());
    for (const auto& window : e.windows) {
        SCOPED_TRACE(Narrow(window.first));
        pugi::xml_document doc;
        ASSERT_TRUE(program.Xml(doc, L"LAYOUT", window.first));
        // A multimap keeps duplicates, so a name used twice gives a count of 2 and fails.
        std::multimap<std::wstring, std::wstring> tags;  // name (or #id) -> tag
        ForEachElement(program, doc.child(L"WUI").child(L"root"), [&](pugi::xml_node n) {
            if (*n.attribute(L"name").value()) tags.emplace(n.attribute(L"name").value(), n.name());
            std::wstring id = n.attribute(L"id").value();
            // The OK and Cancel buttons may carry the symbolic or the numeric id. Both forms are
            // filed under "#1" and "#2".
            if (id == L"IDOK" || id == L"1") tags.emplace(L"#1", n.name());
            if (id == L"IDCANCEL" || id == L"2") tags.emplace(L"#2", n.name());
        });
        for (const std::wstring& wanted : window.second) {
            // "img_logo=img" splits into the name "img_logo" and the tag "img". Without '=', only
            // the presence of the name is checked.
            size_t eq = wanted.find(L'=');
            std::wstring name = wanted.substr(0, eq);
            EXPECT_EQ(1u, tags.count(name)) << Narrow(name);
            // The tag is compared only when the name exists, so find never returns end here.
            if (eq != std::wstring::npos && tags.count(name)) {
                EXPECT_EQ(wanted.substr(eq + 1), tags.find(name)->second) << Narrow(name);
            }
        }
    }
}

TEST_P(ProgramUi, SkinsAndStylesThatLayoutsNameExistAndFitTheirImages)
{
    const Expectation& e = GetParam();
    Program program(e.path);
    ASSERT_TRUE(program.Loaded());
    UiDefinition uidef(program);
    ASSERT_TRUE(uidef.Loaded());

    std::map<std::wstring, int> skinStates;  // name -> states
    auto addSkins = [&](pugi::xml_node table) {
        for (pugi::xml_node skin : table.children()) {
            std::wstring name = skin.attribute(L"name").value();
            SCOPED_TRACE(Narrow(name));
            auto src = SplitId(skin.attribute(L"src").value());
            // Without a states attribute, vscrollbar skins take 3 states and all others take 1.
            // The image must divide into whole cells: 300 px with 3 states gives 100 px cells,
            // while 301 px fails.
            int states = skin.attribute(L"states").as_int(_wcsicmp(skin.name(), L"vscrollbar") == 0 ? 3 : 1);
            Png png;
            ASSERT_TRUE(ReadPngSize(program.Bytes(src.first, src.second), &png)) << Narrow(src.second);
            EXPECT_EQ(0u, png.width % states) << "the image splits into whole cells";
            // A later definition with the same name overwrites an earlier one's state count.
            skinStates[name] = states;
        }
    };
    addSkins(uidef.Section(L"skin"));
    std::set<std::wstring> classes;
    // Class definitions are collected by name so that every class attribute can be checked against
    // them.
    for (pugi::xml_node c : uidef.Section(L"style").children(L"class")) classes.insert(c.attribute(L"name").value());

    std::vector<pugi::xml_node> named;  // nodes whose skin attributes must resolve
    // Style classes and objattr defaults can name skins too, so they are checked along with layout
    // elements.
    for (pugi::xml_node c : uidef.Section(L"style").children()) named.push_back(c);
    for (pugi::xml_node c : uidef.Section(L"objattr").children()) named.push_back(c);
    // A list keeps each document at a fixed address as more are added, so the nodes stored in
    // named stay valid.
    std::list<pugi::xml_document> layouts;  // keeps the nodes above alive
    for (const std::wstring& name : program.Names(L"LAYOUT")) {
        pugi::xml_document& doc = layouts.emplace_back();
        ASSERT_TRUE(program.Xml(doc, L"LAYOUT", name));
        // All layouts' skins are added before any reference is checked, so an element may use a
        // skin declared in a different layout.
        addSkins(doc.child(L"WUI").child(L"skin"));  // a window's own skins
        // A fragment's root is its include element. descendant-or-self also checks the root
        // element itself.
        pugi::xml_node root = doc.child(L"WUI") ? doc.child(L"WUI").child(L"root") : doc.child(L"include");
        for (pugi::xpath_node n : root.select_nodes(L"descendant-or-self::*")) named.push_back(n.node());
    }
    std::map<std::wstring, std::wstring> elementSkin;  // element name -> skin
    for (pugi::xml_node n : named) {
        for (const wchar_t* attr : {L"skin", L"ncskin", L"sbSkin", L"bkgndSkin", L"posSkin", L"focusSkin"}) {
            std::wstring skin = n.attribute(attr).value();
            if (!skin.empty()) {
                EXPECT_TRUE(skinStates.count(skin)) << Narrow(attr) << "=" << Narrow(skin);
            }
        }
        std::wstring cls = n.attribute(L"class").value();
        // Elements named class define classes rather than use them, so they are not checked
        // against the set.
        if (!cls.empty() && _wcsicmp(n.name(), L"class") != 0) {
            EXPECT_TRUE(classes.count(cls)) << "class=" << Narrow(cls);
        }
        // A later element with the same name overwrites the skin recorded for that name.
        if (*n.attribute(L"name").value() && *n.attribute(L"skin").value())
            elementSkin[n.attribute(L"name").value()] = n.attribute(L"skin").value();
    }
    for (const std::wstring& name : e.languageImages) {
        ASSERT_TRUE(elementSkin.count(name)) << Narrow(name);
        // Each language image needs at least two states, one for each language.
        EXPECT_GE(skinStates[elementSkin[name]], 2) << Narrow(name) << ": a state for each language";
    }
}

TEST_P(ProgramUi, BothLanguagesTranslateEveryText)
{
    const Expectation& e = GetParam();
    Program program(e.path);
    ASSERT_TRUE(program.Loaded());
    Table cn, en;
    std::wstring cnGuid, enGuid;
    ASSERT_TRUE(LoadTranslations(program, L"lang_cn", &cn, &cnGuid));
    ASSERT_TRUE(LoadTranslations(program, L"lang_en", &en, &enGuid));
    // The translator manager refuses a second table with the same GUID.
    EXPECT_EQ(38u, cnGuid.size());
    // 38 characters is a braced GUID: 32 hex digits, 4 hyphens and 2 braces.
    EXPECT_EQ(38u, enGuid.size());
    // The GUIDs are compared upper-cased, so two GUIDs that differ only in case count as the same
    // and fail.
    EXPECT_NE(Upper(cnGuid), Upper(enGuid));
    // The check runs both ways, so the two tables must hold the same (context, source) pairs.
    for (const auto& m : cn) EXPECT_TRUE(en.count(m.first)) << "only Chinese has " << Narrow(m.first.second);
    for (const auto& m : en) EXPECT_TRUE(cn.count(m.first)) << "only English has " << Narrow(m.first.second);

    UiDefinition uidef(program);
    std::map<std::wstring, std::wstring> strings;
    // This maps each element name in the string section to its value attribute.
    for (pugi::xml_node s : uidef.Section(L"string").children()) strings[s.name()] = s.attribute(L"value").value();
    auto resolve = [&](std::wstring text) {
        // "@string/title" becomes strings["title"]. An unknown name gives an empty text.
        if (text.rfind(L"@string/", 0) == 0) text = strings[text.substr(8)];
        return text;
    };
    std::vector<std::pair<std::wstring, std::wstring>> texts = e.codeTexts;
    for (const std::wstring& name : program.Names(L"LAYOUT")) {
        pugi::xml_document doc;
        ASSERT_TRUE(program.Xml(doc, L"LAYOUT", name));
        pugi::xml_node wui = doc.child(L"WUI");
        // trCtx sets the context for every text in this layout, and a missing trCtx gives the
        // empty context.
        std::wstring context = resolve(wui.attribute(L"trCtx").value());
        if (wui.attribute(L"title")) texts.emplace_back(context, resolve(wui.attribute(L"title").value()));
        pugi::xml_node root = wui ? wui.child(L"root") : doc.child(L"include");
        for (pugi::xpath_node n : root.select_nodes(L"descendant-or-self::*")) {
            // child_value is the element's first text child, so text that is only whitespace adds
            // nothing.
            std::wstring text = Trim(n.node().child_value());
            if (!text.empty()) texts.emplace_back(context, resolve(text));
        }
    }
    for (const auto& text : texts) {
        SCOPED_TRACE(Narrow(text.first) + ":" + Narrow(text.second));
        EXPECT_TRUE(Translates(cn, text.first, text.second));
        EXPECT_TRUE(Translates(en, text.first, text.second));
    }
}

// Each wizard page's step strip: the steps of its own road, the page's step
// lit in the labels and in the strip's image, which has a state per step.
TEST(SetupUi, EachPageShowsTheStepsOfItsOwnRoad)
{
    // Each road lists its step labels in the order the strip shows them, and current indexes into
    // that list.
    const std::vector<std::wstring> install = {L"Welcome", L"Option", L"Install", L"Finish"};
    const std::vector<std::wstring> uninstall = {L"Confirm", L"Uninstall", L"Finish"};
    const struct {
        const wchar_t* page;
        const std::vector<std::wstring>& steps;
        int current;
    } cases[] = {
        {L"page_begin", install, 0},          {L"page_license", install, 0}, {L"page_config", install, 1},
        {L"page_installing", install, 2},     {L"page_end", install, 3},     {L"page_unconfig", uninstall, 0},
        {L"page_uninstalling", uninstall, 1}, {L"page_unend", uninstall, 2},
    };
    // The uninstaller carries the same pages and skins as the setup, per kExpectations.
    Program program(ORVOUNINSTALL_EXE);
    ASSERT_TRUE(program.Loaded());
    UiDefinition uidef(program);
    ASSERT_TRUE(uidef.Loaded());
    std::map<std::wstring, int> skinStates;
    // Here every skin defaults to 1 state, vscrollbar included, and only the strip skins' counts
    // are compared.
    for (pugi::xml_node skin : uidef.Section(L"skin").children())
        skinStates[skin.attribute(L"name").value()] = skin.attribute(L"states").as_int(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.page));
        pugi::xml_document doc;
        ASSERT_TRUE(program.Xml(doc, L"LAYOUT", c.page));
        std::vector<std::wstring> labels;
        std::wstring lit, stripSkin;
        int stripIndex = -1;
        // descendant::* leaves out the include root itself.
        for (pugi::xpath_node n : doc.child(L"include").select_nodes(L"descendant::*")) {
            const std::wstring cls = n.node().attribute(L"class").value();
            // Any class starting with cls_step counts as a label, cls_step_current included, so
            // the lit step also appears in labels in its place.
            if (cls.rfind(L"cls_step", 0) == 0) labels.push_back(Trim(n.node().child_value()));
            if (cls == L"cls_step_current") lit = Trim(n.node().child_value());
            const std::wstring skin = n.node().attribute(L"skin").value();
            // If several skin_step elements appear, the last one in document order wins.
            if (skin.rfind(L"skin_step", 0) == 0) {
                stripSkin = skin;
                stripIndex = n.node().attribute(L"iconIndex").as_int(-1);
            }
        }
        EXPECT_EQ(c.steps, labels);
        EXPECT_EQ(c.steps[c.current], lit);
        EXPECT_EQ(c.current, stripIndex);
        // A page without a strip leaves stripSkin empty, and skinStates[""] then reads 0.
        EXPECT_EQ(static_cast<int>(c.steps.size()), skinStates[stripSkin]) << Narrow(stripSkin);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramUi, testing::ValuesIn(kExpectations),
                         [](const testing::TestParamInfo<Expectation>& info) {
                             std::wstring path = info.param.path;
                             // The test name is the file name up to its first dot, so
                             // ".../prog.exe" gives "prog".
                             std::wstring file = path.substr(path.find_last_of(L"/\\") + 1);
                             return Narrow(file.substr(0, file.find(L'.')));
                         });

}  // namespace
