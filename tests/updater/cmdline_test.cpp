/*
 * Tests the command-line module: CmdLineParse splits text into a bounded argument table and
 * expands @response files, lookups by name ignore letter case, options can be set, added and
 * removed in place, and ParseLauncherOptions reads a folder, an update URL and a copy marker from
 * wide text. The module keeps one table that every call shares. Each CmdLineParse replaces the
 * table the previous one built, which is what lets the cases of a loop run one after another. Each
 * test ends with CmdLineFree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CmdLine.h"
#include "FsPath.h"
#include "LauncherOptions.h"
#include "TestRelease.h"

TEST(CmdLine, ReadsValues)
{
    struct Case {
        const char* text;
        const char* appPath;
        const char* updateUrl;
    };
    // A value is the argument after the name. One that begins with '-' or '+' reads as empty, as
    // "--appPath -x" does, and so does a name that comes last. A repeated name gives its first
    // value ("a"). Quotes keep blanks and tabs in one argument, and an unclosed quote runs to the
    // end of the text.
    const Case cases[] = {
        {"\"C:\\Orvo\\OrvoMain.exe\" --appPath C:\\Games --updateUrl http://h/u.ini", "C:\\Games", "http://h/u.ini"},
        {"OrvoMain.exe --APPPATH \"C:\\My Games\\Orvo\" --updateurl x", "C:\\My Games\\Orvo", "x"},
        {"OrvoMain.exe --appPath -x --updateUrl", "", ""},
        {"OrvoMain.exe --appPath +y", "", ""},
        {"OrvoMain.exe", "", ""},
        {"OrvoMain.exe --appPath a --appPath b", "a", ""},
        {"  OrvoMain.exe\t--appPath\t\"tab\tbed\"  ", "tab\tbed", ""},
        {"OrvoMain.exe --appPath \"unclosed quote", "unclosed quote", ""},
    };
    for (const Case& c : cases) {
        CmdLineParse(c.text);
        EXPECT_STREQ(CmdLineGetValue("--appPath"), c.appPath) << c.text;
        EXPECT_STREQ(CmdLineGetValue("--updateUrl"), c.updateUrl) << c.text;
    }
    // The getters fall back to their default only when the name is missing, as "--missing" gives
    // 7.
    CmdLineParse("p --n 42 --f 2.5");
    EXPECT_EQ(CmdLineGetInt("--n", 7), 42);
    EXPECT_EQ(CmdLineGetInt("--missing", 7), 7);
    EXPECT_DOUBLE_EQ(CmdLineGetFloat("--f", 0), 2.5);
    CmdLineFree();
    EXPECT_EQ(CmdLineGetArgCount(), 0);
}

TEST(CmdLine, ExpandsResponseFiles)
{
    // The file name with a blank is quoted on the command line so that it stays one argument; each
    // file's contents are read as further arguments.
    WriteFileBytes("resp one.txt", "--appPath \"C:\\With Space\"\n--updateUrl http://h/r.ini\n");
    WriteFileBytes("resp2.txt", "--appPath D:\\Two");
    struct Case {
        const char* text;
        const char* appPath;
        const char* updateUrl;
    };
    // An argument beginning with '@' is replaced by its file's arguments, and later ones still
    // count ("--updateUrl u" overrides nothing in resp2). A missing file is dropped without
    // failing the parse. An '@' inside an argument stays literal. A quoted "--appPath @resp2.txt"
    // is one argument with that whole text as its name, so it is neither the option nor a file.
    const Case cases[] = {
        {"prog \"@resp one.txt\"", "C:\\With Space", "http://h/r.ini"},
        {"prog @resp2.txt --updateUrl u", "D:\\Two", "u"},
        {"@resp2.txt", "D:\\Two", ""},
        {"prog @missing.txt --appPath E:\\x", "E:\\x", ""},
        {"prog --appPath a@resp2.txt", "a@resp2.txt", ""},
        {"prog \"--appPath @resp2.txt\"", "", ""},
    };
    for (const Case& c : cases) {
        CmdLineParse(c.text);
        // CmdLineGetText shows the text after expansion, printed on failure to show what the files
        // contributed.
        EXPECT_STREQ(CmdLineGetValue("--appPath"), c.appPath) << c.text << " -> " << CmdLineGetText();
        EXPECT_STREQ(CmdLineGetValue("--updateUrl"), c.updateUrl) << c.text << " -> " << CmdLineGetText();
    }
    CmdLineFree();
}

TEST(CmdLine, BoundsTextAndArguments)
{
    // The program path, 300 fillers, "--appPath" and "late" make 303 entries, so the option lands
    // past the table's 256 slots and is never seen.
    std::string many = "prog";
    for (int i = 0; i < 300; ++i) many += " a" + std::to_string(i);
    many += " --appPath late";
    CmdLineParse(many.c_str());
    EXPECT_EQ(CmdLineGetArgCount(), 256);
    EXPECT_STREQ(CmdLineGetValue("--appPath"), "");

    // Expanding 5000 bytes overflows the text, which is cut to 4095 characters.
    WriteFileBytes("resp_big.txt", std::string(5000, 'z'));
    CmdLineParse("prog @resp_big.txt --appPath x");
    EXPECT_EQ(std::string(CmdLineGetText()).size(), 4095u);
    CmdLineFree();
}

namespace {

// The arguments after the program path, joined by blanks.
std::string ArgsAfterProgram()
{
    // Starts at 1 to skip the program path; an empty table gives an empty string.
    std::string joined;
    for (int i = 1; i < CmdLineGetArgCount(); ++i) joined += (i > 1 ? " " : "") + std::string(CmdLineGetArg(i));
    return joined;
}

}  // namespace

TEST(CmdLine, FindsArgumentsByNameAndIndex)
{
    // Eight entries: the program path and seven arguments, "two words" being one of them.
    CmdLineParse("prog --appPath C:\\Games --flag -v \"two words\" --APPPATH again");
    ASSERT_EQ(CmdLineGetArgCount(), 8);
    struct IndexCase {
        int index;
        const char* arg;
    };
    // Index 0 gives an empty string just like the negative index and those at or past the count.
    const IndexCase byIndex[] = {
        {-1, ""}, {0, ""}, {1, "--appPath"}, {2, "C:\\Games"}, {5, "two words"}, {7, "again"}, {8, ""}, {1000, ""},
    };
    for (const IndexCase& c : byIndex) EXPECT_STREQ(CmdLineGetArg(c.index), c.arg) << c.index;

    struct NameCase {
        const char* name;
        int index;
        bool found;
        const char* value;
    };
    const NameCase byName[] = {
        {"--apppath", 1, true, "C:\\Games"},                             // the first, letter case ignored
        {"C:\\Games", 2, true, "--flag"},    {"--flag", 3, true, "-v"},  // the next argument, whatever it begins with
        {"-V", 4, true, "two words"},        {"again", 7, true, ""},     // last: no value
        {"prog", 0, false, nullptr},                                     // the program path is not an argument
        {"--missing", 0, false, nullptr},    {"", 0, false, nullptr},   {nullptr, 0, false, nullptr},
    };
    // CmdLineFindArg gives 0 for not found, as index 0 is never matched. A failed
    // CmdLineFindOption leaves the value pointer as it was, which the "untouched" sentinel checks.
    for (const NameCase& c : byName) {
        const char* name = c.name ? c.name : "(null)";
        EXPECT_EQ(CmdLineFindArg(c.name), c.index) << name;
        const char* value = "untouched";
        EXPECT_EQ(CmdLineFindOption(c.name, &value), c.found) << name;
        EXPECT_STREQ(value, c.found ? c.value : "untouched") << name;
    }
    // A null value pointer is accepted when only presence matters. CmdLineGetValue rejects the
    // "-v" that CmdLineFindOption returned for "--flag" and gives "".
    EXPECT_TRUE(CmdLineFindOption("--flag", nullptr));
    EXPECT_STREQ(CmdLineGetValue("--flag"), "");

    // Splitting alone replaces the arguments, expands no response file and
    // keeps the text they were parsed from.
    CmdLineSplit("other @resp2.txt \"x y\"");
    // Three entries: the quotes around "x y" are removed and "@resp2.txt" is kept as written.
    EXPECT_EQ(CmdLineGetArgCount(), 3);
    EXPECT_EQ(ArgsAfterProgram(), "@resp2.txt x y");
    EXPECT_STREQ(CmdLineGetText(), "prog --appPath C:\\Games --flag -v \"two words\" --APPPATH again");
    // A null text empties the table.
    CmdLineSplit(nullptr);
    EXPECT_EQ(CmdLineGetArgCount(), 0);
    CmdLineFree();
}

TEST(CmdLine, OptionsAreAddedSetAndRemoved)
{
    // Each step runs on the table the step before left, and its expected string is the arguments
    // after the program path.
    CmdLineParse("prog --mode fast --keep");
    struct Step {
        std::function<bool()> call;
        bool result;
        const char* args;
    };
    // Setting replaces the first occurrence's value, gives a bare name like "--keep" a value, or
    // appends name and value at the end. A value with a blank stays one argument ("v w"). An empty
    // value drops the old value and leaves the name bare. Adding always appends, even when the
    // name is already present.
    const Step steps[] = {
        {[] { return CmdLineSetOption("--MODE", "slow"); }, true, "--mode slow --keep"},
        {[] { return CmdLineSetOption("--keep", "x"); }, true, "--mode slow --keep x"},
        {[] { return CmdLineSetOption("--new", "v w"); }, true, "--mode slow --keep x --new v w"},
        {[] { return CmdLineSetOptionInt("--port", 8080); }, true, "--mode slow --keep x --new v w --port 8080"},
        {[] { return CmdLineSetOptionInt("--port", 0); }, true, "--mode slow --keep x --new v w --port 0"},
        // Values that would read back as an option are refused.
        {[] { return CmdLineSetOptionInt("--port", -1); }, false, "--mode slow --keep x --new v w --port 0"},
        {[] { return CmdLineSetOption("--keep", "+z"); }, false, "--mode slow --keep x --new v w --port 0"},
        {[] { return CmdLineAddOption("--x", "-y"); }, false, "--mode slow --keep x --new v w --port 0"},
        {[] { return CmdLineAddOption("", "v"); }, false, "--mode slow --keep x --new v w --port 0"},
        {[] { return CmdLineAddOption(nullptr, nullptr); }, false, "--mode slow --keep x --new v w --port 0"},
        {[] { return CmdLineSetOption("--mode", ""); }, true, "--mode --keep x --new v w --port 0"},
        {[] { return CmdLineAddOption("--mode", "again"); }, true, "--mode --keep x --new v w --port 0 --mode again"},
        {[] { return CmdLineAddOption("--solo", nullptr); }, true,
         "--mode --keep x --new v w --port 0 --mode again --solo"},
        // Every occurrence goes, each with its value.
        {[] { return CmdLineRemoveOption("--Mode"); }, true, "--keep x --new v w --port 0 --solo"},
        {[] { return CmdLineRemoveOption("--mode"); }, false, "--keep x --new v w --port 0 --solo"},
        {[] { return CmdLineRemoveOption("prog"); }, false, "--keep x --new v w --port 0 --solo"},
        {[] { return CmdLineRemoveOption("--solo"); }, true, "--keep x --new v w --port 0"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.call(), s.result) << s.args;
        EXPECT_EQ(ArgsAfterProgram(), s.args);
    }
    // "v w" reads back whole, being one argument; the port set to 0 reads back 0, not the default
    // 7.
    EXPECT_STREQ(CmdLineGetValue("--new"), "v w");
    EXPECT_EQ(CmdLineGetInt("--port", 7), 0);

    // Clearing drops the arguments, not the text; an empty table gets an
    // empty program path before its first option.
    CmdLineClearArgs();
    EXPECT_EQ(CmdLineGetArgCount(), 0);
    EXPECT_STREQ(CmdLineGetText(), "prog --mode fast --keep");
    EXPECT_TRUE(CmdLineSetOptionInt("--retries", 3));
    // Program path, name and value make three entries, with the option at index 1.
    EXPECT_EQ(CmdLineGetArgCount(), 3);
    EXPECT_EQ(CmdLineFindArg("--retries"), 1);
    EXPECT_EQ(CmdLineGetInt("--retries", 0), 3);
    CmdLineFree();
}

TEST(CmdLine, AddedOptionsKeepTheBounds)
{
    // The program path plus a1 to a254 fill 255 of the 256 slots.
    std::string full = "prog";
    for (int i = 1; i < 255; ++i) full += " a" + std::to_string(i);
    CmdLineParse(full.c_str());
    ASSERT_EQ(CmdLineGetArgCount(), 255);
    // An option with a value needs two slots, so with one slot free both adding and setting refuse
    // and leave the table as it was; a bare name still fits.
    EXPECT_FALSE(CmdLineAddOption("--two", "slots"));  // the 257th
    EXPECT_FALSE(CmdLineSetOption("--two", "slots"));
    EXPECT_TRUE(CmdLineAddOption("--one", nullptr));
    EXPECT_EQ(CmdLineGetArgCount(), 256);
    EXPECT_FALSE(CmdLineAddOption("--more", nullptr));
    // Giving "--one" a value would need a 257th slot as well.
    EXPECT_FALSE(CmdLineSetOption("--one", "v"));
    EXPECT_EQ(CmdLineGetArgCount(), 256);
    EXPECT_STREQ(CmdLineGetArg(255), "--one");
    EXPECT_TRUE(CmdLineRemoveOption("--one"));
    EXPECT_EQ(CmdLineGetArgCount(), 255);

    CmdLineParse("prog");
    // 4095 characters fit in one argument and 4096 do not; the same bound holds for names.
    EXPECT_TRUE(CmdLineAddOption("--long", std::string(4095, 'v').c_str()));
    EXPECT_FALSE(CmdLineAddOption("--longer", std::string(4096, 'v').c_str()));
    EXPECT_FALSE(CmdLineSetOption(std::string(4096, 'n').c_str(), "v"));
    // Only the first add landed: the program path, "--long" and its value.
    EXPECT_EQ(CmdLineGetArgCount(), 3);
    CmdLineFree();
}

TEST(LauncherOptions, AreReadOnceIntoAValue)
{
    // Read before parsing: a relative --appPath is resolved against this folder.
    wchar_t cwd[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, cwd), 0u);
    const std::wstring here = cwd;
    const std::wstring exeFolder = ExecutableFolderW();
    ASSERT_FALSE(exeFolder.empty());
    struct Case {
        const wchar_t* text;
        std::wstring folder;
        const char* updateUrl;
        bool elevatedCopy;
    };
    // Without --appPath, or with a value that is an option, the folder is the executable's own.
    // --elevatedCopy is found in any letter case, and a non-ASCII folder comes back unchanged.
    const Case cases[] = {
        {L"OrvoMain.exe", exeFolder, "", false},
        {L"\"C:\\Orvo\\OrvoMain.exe\" --appPath \"C:\\My Games\\Orvo\" --updateUrl http://h/u.ini",
         L"C:\\My Games\\Orvo", "http://h/u.ini", false},
        // A relative folder is taken from the current one, at once.
        {L"OrvoMain.exe --appPath sub\\game", here + L"\\sub\\game", "", false},
        {L"OrvoMain.exe --appPath --elevatedCopy", exeFolder, "", true},
        {L"OrvoMain.exe --appPath D:\\游戏 --ELEVATEDCOPY --updateUrl u", L"D:\\游戏", "u", true},
        // The marker is an argument of its own, never a value's part.
        {L"OrvoMain.exe --appPath \"D:\\x --elevatedCopy\"", L"D:\\x --elevatedCopy", "", false},
    };
    for (const Case& c : cases) {
        const LauncherOptions options = ParseLauncherOptions(c.text);
        EXPECT_TRUE(options.folder == c.folder)
            << Utf8FromWide(c.text) << " -> " << Utf8FromWide(options.folder.c_str());
        EXPECT_EQ(options.updateUrl, c.updateUrl) << Utf8FromWide(c.text);
        EXPECT_EQ(options.elevatedCopy, c.elevatedCopy) << Utf8FromWide(c.text);
    }
    CmdLineFree();
}
