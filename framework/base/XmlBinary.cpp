/*
 * Saves a pugixml document as a compact binary block and loads it back. BinaryWriter walks the
 * tree once to gather every distinct non-empty name and value, numbering them from 1. It writes a
 * 16-byte header and that string table, then walks again, writing one record per element, text,
 * CDATA or comment node, with strings as 1-, 2- or 4-byte table indexes and 0 for none.
 * BinaryReader checks the header and table, then rebuilds the tree with an explicit stack of open
 * nodes. The file functions move the whole block with a single CreateFileW handle.
 */
#include "base/XmlBinary.h"

#include "base/SArray.h"
#include "base/SMap.h"
#include "base/StringConv.h"
#include "base/WinHandles.h"

#include <cstring>

namespace WUI {

namespace {

const unsigned char kMagic[4] = {'s', 'x', 'm', 'l'};
const UINT kVersion = 1;
// The header is four magic bytes, then three 32-bit little-endian values: version, string count
// and table size in wchar_t units.
const size_t kHeaderSize = 16;

bool IsStored(pugi::xml_node_type t)
{
    // Other kinds, such as declarations, processing instructions and doctypes, are left out on
    // save and rejected on load.
    return t == pugi::node_element || t == pugi::node_pcdata || t == pugi::node_cdata || t == pugi::node_comment;
}

pugi::xml_node FirstStored(pugi::xml_node n)
{
    while (n && !IsStored(n.type())) n = n.next_sibling();
    return n;
}

// A string of the document being saved, hashed and compared by content like
// SStringW keys, so the table keeps their order without copying each string.
struct TextKey {
    const wchar_t* text;
};

struct TextKeyTraits {
    static UINT Hash(const TextKey& key)
    {
        UINT h = 0;
        // Multiply by 33 and add each unit; e.g. "ab" gives (97*33)+98 = 3299.
        for (const wchar_t* p = key.text; *p; ++p) h = h * 33 + static_cast<unsigned short>(*p);
        return h;
    }
    static bool Equal(const TextKey& a, const TextKey& b) { return wcscmp(a.text, b.text) == 0; }
};

int IndexWidth(UINT count)
{
    // Index 0 means no string, so the largest index equals the count; 254 strings need one byte,
    // 300 need two and 70000 need four.
    return count <= 254 ? 1 : (count < 65535 ? 2 : 4);
}

// Writes the document in two passes: the string table, then the records.
class BinaryWriter {
public:
    BinaryWriter(const pugi::xml_document& doc, XmlBinaryBuffer& out) : m_doc(doc), m_out(out) {}

    bool Write()
    {
        // The index width depends on the final string count, so it is set only after collection
        // and before any record is written.
        if (!CollectStrings() || !WriteHeaderAndTable()) return false;
        m_width = IndexWidth(m_count);
        return WriteRecords();
    }

private:
    bool AddString(const wchar_t* s)
    {
        // Empty strings never enter the table; IndexOf gives them 0, which the reader turns into
        // null and leaves the name or value unset.
        if (!*s) return true;
        return m_strings.GetOrInsert(TextKey{s}) != nullptr;
    }
    bool CollectNode(const pugi::xml_node& n)
    {
        if (!AddString(n.name()) || !AddString(n.value())) return false;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (!*a.name()) continue;  // nameless attributes are not stored
            if (!AddString(a.name()) || !AddString(a.value())) return false;
        }
        return true;
    }
    // Visits stored nodes depth first without recursion.
    template <class Enter, class Leave>
    bool Walk(Enter enter, Leave leave)
    {
        pugi::xml_node root = m_doc;
        // enter runs for each node before its children. leave runs once after each node's children
        // part, even an empty one, and once more for the document's list. E.g. <a><b/></a> gives
        // enter a, enter b, leave (b), leave (a), leave (document).
        pugi::xml_node cur = FirstStored(root.first_child());
        while (cur) {
            if (!enter(cur)) return false;
            pugi::xml_node child = FirstStored(cur.first_child());
            if (child) {
                cur = child;
                continue;
            }
            if (!leave()) return false;
            for (;;) {
                pugi::xml_node next = FirstStored(cur.next_sibling());
                if (next) {
                    cur = next;
                    break;
                }
                cur = cur.parent();
                if (!leave()) return false;
                // The walk stops only after the document's own leave has run.
                if (cur == root) {
                    cur = pugi::xml_node();
                    break;
                }
            }
        }
        return true;
    }
    bool CollectStrings()
    {
        if (!Walk([this](const pugi::xml_node& n) { return CollectNode(n); }, [] { return true; })) return false;
        UINT number = 0;
        unsigned long long units = 0;
        for (auto* n = m_strings.First(); n; n = m_strings.Next(n)) {
            // Indexes follow the map's First/Next order, which WriteHeaderAndTable uses again, so
            // the n-th string written has index n.
            n->value = ++number;
            // The +1 counts each string's terminator.
            units += wcslen(n->key.text) + 1;
        }
        // Larger tables are refused so the unit count fits the header's 32-bit field.
        if (units > 0x7FFFFFFF) return false;
        m_count = number;
        m_units = static_cast<UINT>(units);
        return true;
    }
    bool Put32(UINT v)
    {
        // Written little-endian whatever the host order.
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        return m_out.Append(b, 4);
    }
    bool PutByte(unsigned char b) { return m_out.Append(&b, 1); }
    bool PutIndex(UINT v)
    {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        // Only the low m_width bytes go out; every index fits because the width was chosen from
        // the count.
        return m_out.Append(b, m_width);
    }
    bool WriteHeaderAndTable()
    {
        if (!m_out.Append(kMagic, 4) || !Put32(kVersion) || !Put32(m_count) || !Put32(m_units)) return false;
        for (auto* n = m_strings.First(); n; n = m_strings.Next(n))
            if (!m_out.Append(n->key.text, (wcslen(n->key.text) + 1) * sizeof(wchar_t))) return false;
        return true;
    }
    UINT IndexOf(const wchar_t* s) const
    {
        if (!*s) return 0;
        auto* n = m_strings.Lookup(TextKey{s});
        return n ? n->value : 0;
    }
    bool WriteNode(const pugi::xml_node& n)
    {
        // Record layout: type byte, name index, value index, a name/value index pair per named
        // attribute, then 0. The node's children and their closing 0 follow from Walk.
        if (!PutByte(static_cast<unsigned char>(n.type())) || !PutIndex(IndexOf(n.name())) ||
            !PutIndex(IndexOf(n.value())))
            return false;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (!*a.name()) continue;
            if (!PutIndex(IndexOf(a.name())) || !PutIndex(IndexOf(a.value()))) return false;
        }
        // This 0 cannot be mistaken for an attribute, because stored attribute names are never
        // empty and so never index 0.
        return PutIndex(0);
    }
    bool WriteRecords()
    {
        bool any = FirstStored(m_doc.first_child());
        if (!Walk([this](const pugi::xml_node& n) { return WriteNode(n); }, [this] { return PutByte(0); }))
            return false;
        // With no stored node Walk never calls leave, so this lone 0 closes the document's list;
        // an empty document is 16 header bytes plus one 0.
        return any ? true : PutByte(0);  // the document's empty children part
    }

    const pugi::xml_document& m_doc;
    XmlBinaryBuffer& m_out;
    SMap<TextKey, UINT, TextKeyTraits> m_strings;
    UINT m_count = 0;
    UINT m_units = 0;
    int m_width = 1;
};

// Reads a block; every size, count and index is checked before use.
class BinaryReader {
public:
    BinaryReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}
    ~BinaryReader()
    {
        MemFree(m_table);
        MemFree(m_starts);
    }

    pugi::xml_parse_status Read(pugi::xml_document& doc)
    {
        // At least 16 bytes means the three Get32 reads at offsets 4, 8 and 12 stay inside the
        // data.
        if (m_size < kHeaderSize || memcmp(m_data, kMagic, 4) != 0) return pugi::status_bad_doctype;
        m_pos = 4;
        UINT version = Get32(), count = Get32(), units = Get32();
        if (version != kVersion) return pugi::status_bad_doctype;
        pugi::xml_parse_status status = ReadTable(count, units);
        if (status != pugi::status_ok) return status;
        m_width = IndexWidth(count);
        return ReadRecords(doc);
    }

private:
    UINT Get32()
    {
        const unsigned char* p = m_data + m_pos;
        m_pos += 4;
        // p[3] is widened to UINT before the 24-bit shift so high bytes do not pass through int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UINT>(p[3]) << 24);
    }
    bool GetByte(unsigned char& b)
    {
        if (m_pos >= m_size) return false;
        b = m_data[m_pos++];
        return true;
    }
    // A string of the table (null for index 0); false when past the data
    // or N, or when the text made so far would pass the bound.
    bool GetString(const wchar_t*& s)
    {
        // m_pos never exceeds m_size, so this subtraction cannot wrap.
        if (m_size - m_pos < static_cast<size_t>(m_width)) return false;
        UINT v = 0;
        for (int i = 0; i < m_width; ++i) v |= static_cast<UINT>(m_data[m_pos + i]) << (8 * i);
        m_pos += m_width;
        // Valid indexes run from 1 to m_count.
        if (v > m_count) return false;
        s = v ? m_table + m_starts[v - 1] : nullptr;
        if (!v) return true;
        // Each use copies the string into the tree.
        size_t end = v < m_count ? m_starts[v] : m_units;
        m_textLeft -= end - m_starts[v - 1];
        // The flag is sticky, so ReadRecords reports out_of_memory instead of bad_doctype.
        if (m_textLeft < 0) m_overspent = true;
        return !m_overspent;
    }
    pugi::xml_parse_status ReadTable(UINT count, UINT units)
    {
        // Counts the wchar_t units that fit after the header.
        size_t room = (m_size - kHeaderSize) / sizeof(wchar_t);
        // Each string needs at least one unit, so more strings than units is malformed; this also
        // bounds the m_starts allocation.
        if (units > room || count > units) return pugi::status_bad_doctype;
        m_count = count;
        m_units = units;
        // The text budget grows with the block's size, limiting how much copying repeated indexes
        // can cause.
        m_textLeft = static_cast<long long>(m_size) * kXmlBinaryTextPerByte;
        // With no units, count is 0 too, so every index in the records must be 0.
        if (units == 0) return pugi::status_ok;
        m_table = static_cast<wchar_t*>(MemAlloc(static_cast<size_t>(units) * sizeof(wchar_t)));
        m_starts = static_cast<UINT*>(MemAlloc(static_cast<size_t>(count ? count : 1) * sizeof(UINT)));
        if (!m_table || !m_starts) return pugi::status_out_of_memory;
        memcpy(m_table, m_data + kHeaderSize, static_cast<size_t>(units) * sizeof(wchar_t));
        // Records begin straight after the table.
        m_pos = kHeaderSize + static_cast<size_t>(units) * sizeof(wchar_t);
        // Exactly `count` NUL-terminated strings fill the table, none of them
        // empty (the writer stores none: an attribute named by one would not
        // survive a save).
        if (m_table[units - 1] != 0) return pugi::status_bad_doctype;
        UINT found = 0, start = 0;
        for (UINT i = 0; i < units; ++i) {
            if (m_table[i] != 0) continue;
            // Rejects a NUL beyond the declared count, and a NUL right at a string's start, which
            // would make an empty string.
            if (found == count || i == start) return pugi::status_bad_doctype;
            m_starts[found++] = start;
            start = i + 1;
        }
        // Fewer strings than declared is rejected too; e.g. "ab\0cd\0" with count 3 finds only 2.
        return found == count ? pugi::status_ok : pugi::status_bad_doctype;
    }
    // One node record behind its type byte: name, value, attributes.
    bool ReadNode(pugi::xml_node& parent, unsigned char type, pugi::xml_node& made)
    {
        // A 0 byte is handled by the caller; any other value outside the four stored kinds is
        // malformed.
        if (type < pugi::node_element || type > pugi::node_comment) return false;
        // The node is appended before its strings are read; on failure the caller resets the whole
        // document.
        made = parent.append_child(static_cast<pugi::xml_node_type>(type));
        const wchar_t* name;
        const wchar_t* value;
        if (!made || !GetString(name) || !GetString(value)) return false;
        if (name && !made.set_name(name)) return false;
        if (value && !made.set_value(value)) return false;
        for (;;) {
            const wchar_t* attrName;
            const wchar_t* attrValue;
            if (!GetString(attrName)) return false;
            // A 0 where an attribute name is expected ends the list.
            if (!attrName) return true;
            if (!GetString(attrValue)) return false;
            pugi::xml_attribute a = made.append_attribute(attrName);
            if (!a || (attrValue && !a.set_value(attrValue))) return false;
        }
    }
    pugi::xml_parse_status ReadRecords(pugi::xml_document& doc)
    {
        // Even an empty document has its closing 0 byte.
        if (m_size - m_pos < 1) return pugi::status_bad_doctype;
        SArray<pugi::xml_node> open;  // nodes whose children part is being read
        // The document sits at the bottom of the stack; its closing 0 empties the stack and ends
        // the loop.
        if (open.Add(doc) < 0) return pugi::status_out_of_memory;
        while (open.GetCount() > 0) {
            unsigned char type;
            if (!GetByte(type)) return pugi::status_bad_doctype;
            if (type == 0) {
                open.RemoveAt(open.GetCount() - 1);
                continue;
            }
            pugi::xml_node made;
            if (!ReadNode(open[open.GetCount() - 1], type, made))
                return m_overspent ? pugi::status_out_of_memory : pugi::status_bad_doctype;
            // Every node is pushed, so each record must be followed by its own children list and
            // 0, as the writer emits.
            if (open.Add(made) < 0) return pugi::status_out_of_memory;
        }
        // Trailing bytes after the last terminator make the block malformed.
        return m_pos == m_size ? pugi::status_ok : pugi::status_bad_doctype;
    }

    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    wchar_t* m_table = nullptr;
    UINT* m_starts = nullptr;
    UINT m_count = 0;
    UINT m_units = 0;
    int m_width = 1;
    long long m_textLeft = 0;  // characters the tree may still take, terminators included
    bool m_overspent = false;
};

}  // namespace

XmlBinaryBuffer::~XmlBinaryBuffer()
{
    MemFree(m_data);
}

bool XmlBinaryBuffer::Append(const void* bytes, size_t count)
{
    // m_size never exceeds m_capacity, so the subtraction cannot wrap.
    if (count > m_capacity - m_size) {
        size_t need;
        if (!SizeAdd(m_size, count, &need)) return false;
        // Capacity starts at 256 and doubles until it fits; from empty, appending 300 bytes grows
        // it to 512.
        size_t grown = m_capacity < 256 ? 256 : m_capacity;
        while (grown < need) {
            if (!SizeAdd(grown, grown, &grown)) return false;
        }
        // MemRealloc keeps the old block on failure, so the buffer is left as it was.
        void* p = MemRealloc(m_data, grown);
        if (!p) return false;
        m_data = static_cast<unsigned char*>(p);
        m_capacity = grown;
    }
    memcpy(m_data + m_size, bytes, count);
    m_size += count;
    return true;
}

void XmlBinaryBuffer::Clear()
{
    MemFree(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

bool XmlSaveBinaryBuffer(const pugi::xml_document& doc, XmlBinaryBuffer& out)
{
    // Cleared first so the buffer holds only this document, and again on failure so no partial
    // block remains.
    out.Clear();
    if (BinaryWriter(doc, out).Write()) return true;
    out.Clear();
    return false;
}

bool XmlSaveBinary(const pugi::xml_document& doc, const wchar_t* path)
{
    XmlBinaryBuffer block;
    if (!path || !XmlSaveBinaryBuffer(doc, block)) return false;
    // CREATE_ALWAYS truncates an existing file; share mode 0 keeps others out while writing.
    UniqueHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    size_t done = 0;
    while (done < block.size()) {
        // WriteFile takes a DWORD count, so large blocks go out in chunks of at most 2^30 bytes.
        DWORD chunk = static_cast<DWORD>(block.size() - done > (1u << 30) ? (1u << 30) : block.size() - done);
        DWORD written = 0;
        if (!WriteFile(file.Get(), block.data() + done, chunk, &written, nullptr) || written != chunk) return false;
        done += written;
    }
    // The close result is returned, so a failed close fails the save.
    return file.Close();
}

bool XmlSaveBinary(const pugi::xml_document& doc, const char* path)
{
    if (!path) return false;
    // The path is converted with the ANSI code page; an empty result fails.
    SStringW wide = StrA2W(SStringA(path), CP_ACP);
    return !wide.IsEmpty() && XmlSaveBinary(doc, wide.c_str());
}

pugi::xml_parse_status XmlLoadBinaryBuffer(pugi::xml_document& doc, const void* data, size_t size)
{
    // Reset first, and again on any failure, so a failed load leaves an empty document.
    doc.reset();
    // Null data becomes size 0, which the header check reports as bad_doctype.
    if (!data) size = 0;
    pugi::xml_parse_status status = BinaryReader(static_cast<const unsigned char*>(data), size).Read(doc);
    if (status != pugi::status_ok) doc.reset();
    return status;
}

pugi::xml_parse_status XmlLoadBinary(pugi::xml_document& doc, const wchar_t* path)
{
    doc.reset();
    if (!path) return pugi::status_io_error;
    UniqueHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    // The size is checked against kXmlBinaryMaxFile before anything is allocated.
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > kXmlBinaryMaxFile)
        return pugi::status_io_error;
    DWORD bytes = static_cast<DWORD>(size.QuadPart);
    // An empty file still gets a one-byte block; reading it then reports bad_doctype.
    void* block = MemAlloc(bytes);
    if (!block) return pugi::status_out_of_memory;
    DWORD read = 0;
    pugi::xml_parse_status status = pugi::status_io_error;
    if (ReadFile(file.Get(), block, bytes, &read, nullptr) && read == bytes)
        status = XmlLoadBinaryBuffer(doc, block, bytes);
    // The block can be freed because the loaded strings were copied into the tree.
    MemFree(block);
    return status;
}

pugi::xml_parse_status XmlLoadBinary(pugi::xml_document& doc, const char* path)
{
    if (!path) return pugi::status_io_error;
    // Converted with the ANSI code page; an empty result is an I/O error.
    SStringW wide = StrA2W(SStringA(path), CP_ACP);
    if (wide.IsEmpty()) {
        doc.reset();
        return pugi::status_io_error;
    }
    return XmlLoadBinary(doc, wide.c_str());
}

}  // namespace WUI
