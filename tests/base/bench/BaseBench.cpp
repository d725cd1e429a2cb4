// Speed of the core containers, strings and binary XML, each printed as a
// ratio against the standard library (or pugixml's text parse) doing the
// same work in the same run. Figures only; no target.
#include "base/SArray.h"
#include "base/SMap.h"
#include "base/TStringT.h"
#include "base/XmlBinary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/BenchClock.h"

using namespace WUI;

namespace {

// Each timed body stores a result here; because the variable is volatile the stores cannot be
// dropped, so the work that produces them stays in the measurement.
volatile size_t g_sink;

void Appends()
{
    // Both strings start empty with no reserve, so the 100000 appends also measure how each type
    // grows its buffer; i % 26 cycles the letters a to z.
    const int n = 100000;
    double ours = bench::BestOfThreeMs([&] {
        SStringW s;
        for (int i = 0; i < n; ++i) s += static_cast<wchar_t>(L'a' + i % 26);
        g_sink = s.GetLength();
    });
    double base = bench::BestOfThreeMs([&] {
        std::wstring s;
        for (int i = 0; i < n; ++i) s += static_cast<wchar_t>(L'a' + i % 26);
        g_sink = s.size();
    });
    bench::Report("100k single-character appends", ours, "std::wstring", base);
}

void Replace()
{
    // The 27-character phrase is repeated until the text holds at least 512K wide characters,
    // which with a 2-byte wchar_t is about 1 MB, the size in the label.
    std::wstring text;
    while (text.size() < 512 * 1024) text += L"lorem ipsum dolor sit amet ";
    double ours = bench::BestOfThreeMs([&] {
        // The copy is made inside the timing so every run replaces into a fresh string, as the
        // baseline also copies; the sink takes Replace's return value.
        SStringW s(text.c_str(), static_cast<int>(text.size()));
        g_sink = s.Replace(L"ipsum", L"IPSUM-REPLACED");
    });
    double base = bench::BestOfThreeMs([&] {
        std::wstring s(text), out;
        // Each 5-character "ipsum" becomes 14 characters, so every 27 input characters give 36
        // output characters, about 1.33 times the input; reserving twice the input means the
        // appends never reallocate.
        out.reserve(s.size() * 2);
        size_t at = 0, hit;
        while ((hit = s.find(L"ipsum", at)) != std::wstring::npos) {
            out.append(s, at, hit - at);
            out += L"IPSUM-REPLACED";
            // Resumes the search just past the 5 characters of "ipsum".
            at = hit + 5;
        }
        // Copies the tail after the last hit, or the whole text if there was none.
        out.append(s, at, std::wstring::npos);
        g_sink = out.size();
    });
    bench::Report("1 MB Replace", ours, "std::wstring find", base);
}

void ArrayAdds()
{
    const int n = 1000000;
    double ours = bench::BestOfThreeMs([&] {
        SArray<int> a;
        for (int i = 0; i < n; ++i) a.Add(i);
        g_sink = a.GetCount();
    });
    double base = bench::BestOfThreeMs([&] {
        std::vector<int> a;
        for (int i = 0; i < n; ++i) a.push_back(i);
        g_sink = a.size();
    });
    bench::Report("1M SArray adds", ours, "std::vector", base);
}

void MapOps()
{
    const int n = 100000;
    std::vector<SStringW> keys;
    std::vector<std::wstring> stdKeys;
    for (int i = 0; i < n; ++i) {
        SStringW k;
        // Multiplying by 7919 spreads the numbers in the keys; the largest, 99999 * 7919 =
        // 791892081, still fits in an int.
        k.Format(L"key-%d", i * 7919);
        keys.push_back(k);
        // The standard keys are copied from the same text, so both maps hash identical strings.
        stdKeys.push_back(k.c_str());
    }
    SMap<SStringW, int> map;
    std::unordered_map<std::wstring, int> stdMap;
    double ins = bench::BestOfThreeMs([&] {
        // Clearing inside the timed body makes each run insert into an empty map, so the clear is
        // part of the measured cost.
        map.RemoveAll();
        for (int i = 0; i < n; ++i) map.SetValue(keys[i], i);
    });
    double stdIns = bench::BestOfThreeMs([&] {
        stdMap.clear();
        for (int i = 0; i < n; ++i) stdMap[stdKeys[i]] = i;
    });
    bench::Report("100k SMap inserts", ins, "std::unordered_map", stdIns);
    double look = bench::BestOfThreeMs([&] {
        size_t found = 0;
        // Counting the hits makes every lookup result feed the sink.
        for (int i = 0; i < n; ++i) found += map.Lookup(keys[i]) != nullptr;
        g_sink = found;
    });
    double stdLook = bench::BestOfThreeMs([&] {
        size_t found = 0;
        for (int i = 0; i < n; ++i) found += stdMap.count(stdKeys[i]);
        g_sink = found;
    });
    bench::Report("100k SMap lookups", look, "std::unordered_map", stdLook);
    // Removes alone: the maps are refilled between runs, outside the timing.
    double rem = 1e30, stdRem = 1e30;
    // Both maps are full from the insert phase; each run removes every key, keeps the fastest time
    // so far (scaled by 1000), and refills both maps after the clock has stopped.
    for (int run = 0; run < 3; ++run) {
        double t0 = bench::Now();
        for (int i = 0; i < n; ++i) map.RemoveKey(keys[i]);
        rem = std::min(rem, (bench::Now() - t0) * 1000);
        t0 = bench::Now();
        for (int i = 0; i < n; ++i) stdMap.erase(stdKeys[i]);
        stdRem = std::min(stdRem, (bench::Now() - t0) * 1000);
        for (int i = 0; i < n; ++i) map.SetValue(keys[i], i);
        for (int i = 0; i < n; ++i) stdMap[stdKeys[i]] = i;
    }
    bench::Report("100k SMap removes", rem, "std::unordered_map", stdRem);
}

void BinaryXml()
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(L"root");
    std::wostringstream text;
    int i = 0;
    // Items are added in batches of 1000 and the document is serialised after each batch; the loop
    // stops once the text reaches 1u << 20 bytes, counting sizeof(wchar_t) per character.
    for (;;) {
        pugi::xml_node item = root.append_child(L"item");
        item.append_attribute(L"id").set_value(i);
        // i % 3 is zero for ids 0, 3, 6 and so on, so every third item is a folder and the rest
        // are files.
        item.append_attribute(L"kind").set_value(i % 3 ? L"file" : L"folder");
        item.append_child(pugi::node_pcdata).set_value(L"some text content of the item");
        if (++i % 1000 == 0) {
            // The stream is emptied first so each size check covers only the current save.
            text.str(L"");
            doc.save(text, L"", pugi::format_raw);
            if (text.str().size() * sizeof(wchar_t) >= (1u << 20)) break;
        }
    }
    std::wstring xml = text.str();
    XmlBinaryBuffer bin;
    // This timing covers both the binary save and the load, while the baseline covers only the
    // text parse.
    double ours = bench::BestOfThreeMs([&] {
        XmlSaveBinaryBuffer(doc, bin);
        pugi::xml_document back;
        g_sink = XmlLoadBinaryBuffer(back, bin.data(), bin.size());
    });
    double base = bench::BestOfThreeMs([&] {
        pugi::xml_document back;
        g_sink = back.load_buffer(xml.data(), xml.size() * sizeof(wchar_t), pugi::parse_default, pugi::encoding_wchar)
                     .status;
    });
    // The separate save and load timings are used only in the printed line below.
    double save = bench::BestOfThreeMs([&] { XmlSaveBinaryBuffer(doc, bin); });
    double load = bench::BestOfThreeMs([&] {
        pugi::xml_document back;
        g_sink = XmlLoadBinaryBuffer(back, bin.data(), bin.size());
    });
    // i is the final item count, always a multiple of 1000.
    std::printf("(document: %d items, %u KB text, %u KB binary; save %.2f ms, load %.2f ms)\n", i,
                static_cast<unsigned>(xml.size() * sizeof(wchar_t) / 1024), static_cast<unsigned>(bin.size() / 1024),
                save, load);
    bench::Report("1 MB binary XML save + load", ours, "pugixml text parse", base);
}

}  // namespace

int main()
{
    std::printf(
        "Core benchmark under Wine; %s\n"
        "Ratios are ours / baseline (below 1: faster).\n\n",
        bench::ExecutionNote());
    Appends();
    Replace();
    ArrayAdds();
    MapOps();
    BinaryXml();
    return 0;
}
