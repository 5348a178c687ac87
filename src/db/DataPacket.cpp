#include "db/DataPacket.h"
#include "platform/Platform.h"
#include "db/Encoding.h"
#include "db/Errors.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace voral::db {
namespace {

namespace fs = std::filesystem;

std::string pathText(const fs::path& p) {
    const auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// ---------------------------------------------------------------------------------------
// Text encodings


// Length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    auto cont = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return b(k) >= lo && b(k) <= hi; };
    const unsigned c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// Keeps well-formed UTF-8 and reads each stray byte as Windows-1252, the usual origin of
// such bytes on the workstations.
std::string repairUtf8(std::string_view s) {
    if (isValidUtf8(s)) return std::string(s);
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8Length(s, i);
        if (n) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += cp1252ToUtf8(s.substr(i, 1));
            ++i;
        }
    }
    return out;
}

std::string latin9ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (unsigned char c : s) {
        char32_t cp = 0;
        switch (c) {
        case 0xA4: cp = 0x20AC; break;
        case 0xA6: cp = 0x0160; break;
        case 0xA8: cp = 0x0161; break;
        case 0xB4: cp = 0x017D; break;
        case 0xB8: cp = 0x017E; break;
        case 0xBC: cp = 0x0152; break;
        case 0xBD: cp = 0x0153; break;
        case 0xBE: cp = 0x0178; break;
        default: break;
        }
        if (cp) appendUtf8(out, cp);
        else out += cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&c), 1));
    }
    return out;
}

std::string utf16ToUtf8(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const char32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        appendUtf8(out, u);
    }
    return out;
}

// The encoding named by an XML declaration at the start of the bytes; empty when none.
std::string declaredEncoding(std::string_view s) {
    const auto start = s.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || s.substr(start, 5) != "<?xml") return {};
    const auto end = s.find("?>", start);
    if (end == std::string_view::npos) return {};
    const std::string_view decl = s.substr(start, end - start);
    const auto e = decl.find("encoding");
    if (e == std::string_view::npos) return {};
    auto q = decl.find_first_of("\"'", e);
    if (q == std::string_view::npos) return {};
    const auto q2 = decl.find(decl[q], q + 1);
    if (q2 == std::string_view::npos) return {};
    return lower(trim(decl.substr(q + 1, q2 - q - 1)));
}

struct Decoded {
    std::string text;
    bool windowsOrigin = false; // not declared UTF-8: entities of bytes 128-159 mean Windows-1252
};

Decoded decodeToUtf8(std::string_view bytes, const std::string& source) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return {repairUtf8(bytes.substr(3)), false};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return {utf16ToUtf8(bytes.substr(2), false), false};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return {utf16ToUtf8(bytes.substr(2), true), false};
    const std::string enc = declaredEncoding(bytes);
    // A declaration readable as ASCII cannot belong to a UTF-16 file: such a label is wrong.
    if (enc == "utf-8" || enc == "utf8" || enc.rfind("utf-16", 0) == 0) return {repairUtf8(bytes), false};
    if (enc.empty()) {
        if (isValidUtf8(bytes)) return {std::string(bytes), true};
        return {cp1252ToUtf8(bytes), true};
    }
    // ISO-8859-1 is read as its Windows superset: files declared so by Windows programs carry
    // the dashes and quotes of 128-159 too.
    for (const char* name : {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "l1", "windows-1252", "cp1252",
                             "x-cp1252", "us-ascii", "ascii"})
        if (enc == name) return {cp1252ToUtf8(bytes), true};
    for (const char* name : {"iso-8859-15", "iso8859-15", "iso_8859-15", "latin9", "latin-9"})
        if (enc == name) return {latin9ToUtf8(bytes), true};
    throw DataPacketError("O arquivo \"" + source + "\" usa a codificação \"" + enc + "\", que não é suportada.");
}

// Character references 128-159 written by Windows programs stand for Windows-1252 characters,
// not for the C1 control codes they are in Unicode.
void fixWindowsReferences(std::string& s) {
    if (s.find('\xC2') == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        const auto n = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (b == 0xC2 && n >= 0x80 && n <= 0x9F) {
            const char raw = static_cast<char>(n);
            out += cp1252ToUtf8(std::string_view(&raw, 1));
            ++i;
        } else {
            out += static_cast<char>(b);
        }
    }
    s = std::move(out);
}

// Some writers close a self-closed PARAMS a second time ("<PARAMS .../></PARAMS>") when the
// change log is not empty; drop the stray closing tag so the packet reads as they meant it.
void dropStrayParamsClose(std::string& s) {
    std::size_t from = 0;
    for (;;) {
        const auto close = s.find("</PARAMS>", from);
        if (close == std::string::npos) return;
        const auto open = s.rfind("<PARAMS", close);
        if (open == std::string::npos) return;
        const auto gt = s.find('>', open);
        if (gt != std::string::npos && gt < close && gt > open && s[gt - 1] == '/' &&
            trim(std::string_view(s).substr(gt + 1, close - gt - 1)).empty()) {
            s.erase(close, 9);
            from = close;
        } else {
            from = close + 9;
        }
    }
}

std::string parseErrorText(pugi::xml_parse_status st) {
    switch (st) {
    case pugi::status_bad_start_element: return "abertura de elemento mal formada";
    case pugi::status_bad_attribute: return "atributo mal formado";
    case pugi::status_bad_end_element: return "fechamento de elemento mal formado";
    case pugi::status_end_element_mismatch: return "fechamento de elemento sem abertura correspondente";
    case pugi::status_no_document_element: return "nenhum elemento encontrado";
    case pugi::status_bad_pcdata: return "texto mal formado";
    case pugi::status_bad_comment: return "comentário mal formado";
    case pugi::status_bad_cdata: return "seção CDATA mal formada";
    case pugi::status_bad_pi: return "declaração mal formada";
    case pugi::status_bad_doctype: return "declaração de tipo mal formada";
    case pugi::status_out_of_memory: return "memória insuficiente";
    default: return "estrutura inválida";
    }
}

// ---------------------------------------------------------------------------------------
// Field types

struct TypeInfo {
    FieldType type;
    bool wideWidth; // WIDTH counts bytes of two-byte characters
};

std::optional<TypeInfo> typeFromPacket(std::string_view fieldtype) {
    const std::string t = lower(trim(fieldtype));
    if (t == "string") return TypeInfo{FieldType::String, false};
    if (t == "string.uni") return TypeInfo{FieldType::WideString, true};
    if (t == "wstring") return TypeInfo{FieldType::WideString, false};
    if (t == "i1" || t == "i2" || t == "ui1") return TypeInfo{FieldType::Int16, false};
    if (t == "i4" || t == "ui2") return TypeInfo{FieldType::Int32, false};
    if (t == "i8" || t == "ui4" || t == "ui8") return TypeInfo{FieldType::Int64, false};
    if (t == "r8" || t == "r4") return TypeInfo{FieldType::Float, false};
    if (t == "fixed" || t == "fixedfmt") return TypeInfo{FieldType::Fixed, false};
    if (t == "date") return TypeInfo{FieldType::Date, false};
    if (t == "time") return TypeInfo{FieldType::Time, false};
    if (t == "datetime" || t == "sqldatetime") return TypeInfo{FieldType::DateTime, false};
    if (t == "boolean") return TypeInfo{FieldType::Boolean, false};
    if (t == "bin.hex") return TypeInfo{FieldType::BlobText, false};
    return std::nullopt;
}

std::string_view defaultPacketType(FieldType t) {
    switch (t) {
    case FieldType::String: return "string";
    case FieldType::WideString: return "string.uni";
    case FieldType::Int16: return "i2";
    case FieldType::Int32: return "i4";
    case FieldType::Int64: return "i8";
    case FieldType::Float: return "r8";
    case FieldType::Fixed: return "fixed";
    case FieldType::Date: return "date";
    case FieldType::Time: return "time";
    case FieldType::DateTime: return "dateTime";
    case FieldType::Boolean: return "boolean";
    case FieldType::BlobText: return "bin.hex";
    }
    return "string";
}

// ---------------------------------------------------------------------------------------
// Values

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int digitsValue(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// Fraction digits of a second (any count) in ten-thousandths.
int fractionOf(std::string_view digits) {
    std::string f(digits.substr(0, 4));
    f.resize(4, '0');
    return digitsValue(f);
}

// "hh:mm", "hh:mm:ss", "hh:mm:ss.fff", "hh:mm:ssfff" (seconds followed by milliseconds, as
// client datasets write them), "hhmm", "hhmmss", "hhmmssfff".
std::optional<Time> parsePacketTime(std::string_view text) {
    std::string_view s = trim(text);
    Time t;
    std::string_view secs;
    if (s.find(':') != std::string_view::npos) {
        const auto c1 = s.find(':');
        const auto h = s.substr(0, c1);
        std::string_view rest = s.substr(c1 + 1);
        const auto c2 = rest.find(':');
        const auto m = rest.substr(0, c2);
        if (!allDigits(h) || h.size() > 2 || !allDigits(m) || m.size() != 2) return std::nullopt;
        t.hour = digitsValue(h);
        t.minute = digitsValue(m);
        secs = c2 == std::string_view::npos ? std::string_view() : rest.substr(c2 + 1);
        if (c2 != std::string_view::npos && secs.empty()) return std::nullopt;
    } else {
        const auto sep = s.find_first_of(".,");
        const auto whole = s.substr(0, sep);
        if (!allDigits(whole) || whole.size() < 4) return std::nullopt;
        t.hour = digitsValue(whole.substr(0, 2));
        t.minute = digitsValue(whole.substr(2, 2));
        secs = s.substr(4);
    }
    if (!secs.empty()) {
        const auto sep = secs.find_first_of(".,");
        const auto whole = secs.substr(0, sep);
        if (!allDigits(whole) || whole.size() < 2) return std::nullopt;
        t.second = digitsValue(whole.substr(0, 2));
        std::string_view frac = whole.substr(2);
        if (sep != std::string_view::npos) {
            if (!frac.empty()) return std::nullopt;
            frac = secs.substr(sep + 1);
            if (!allDigits(frac)) return std::nullopt;
        }
        t.fraction = fractionOf(frac);
    }
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::optional<Timestamp> parsePacketDateTime(std::string_view text) {
    const std::string_view s = trim(text);
    const auto sep = s.find_first_of("T ");
    const auto d = Date::parse(s.substr(0, sep));
    if (!d) return std::nullopt;
    if (sep == std::string_view::npos) return Timestamp{*d, Time{}};
    const auto t = parsePacketTime(s.substr(sep + 1));
    if (!t) return std::nullopt;
    return Timestamp{*d, *t};
}

// The value of an attribute for a field; throws ConversionError when it does not fit.
Value packetValue(const FieldDef& f, std::string&& text) {
    switch (f.type) {
    case FieldType::String:
    case FieldType::WideString: return Value(std::move(text));
    case FieldType::BlobText: return Value(BlobText{std::move(text)});
    case FieldType::Time:
    case FieldType::DateTime: {
        if (trim(text).empty()) return {};
        if (f.type == FieldType::Time) {
            if (auto t = parsePacketTime(text)) return Value(*t);
        } else if (auto ts = parsePacketDateTime(text)) {
            return Value(*ts);
        }
        throw ConversionError("\"" + text + "\" não é uma " + std::string(f.type == FieldType::Time ? "hora" : "data e hora") + " válida.");
    }
    default: return coerceToField(f, Value(std::move(text)));
    }
}

std::string packetDate(const Date& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", d.year, d.month, d.day);
    return b;
}

// Seconds followed by milliseconds, as client datasets write them; a fourth digit only when
// the time has ten-thousandths.
std::string packetTime(const Time& t) {
    char b[32];
    if (t.fraction % 10 == 0) std::snprintf(b, sizeof b, "%02d:%02d:%02d%03d", t.hour, t.minute, t.second, t.fraction / 10);
    else std::snprintf(b, sizeof b, "%02d:%02d:%02d%04d", t.hour, t.minute, t.second, t.fraction);
    return b;
}

std::string packetDouble(double d) {
    char b[64];
    auto [p, ec] = std::to_chars(b, b + sizeof b, d);
    return ec == std::errc() ? std::string(b, p) : std::string("0");
}

std::string packetText(const FieldDef& f, const Value& v) {
    switch (f.type) {
    case FieldType::Date: return v.asDate() ? packetDate(*v.asDate()) : std::string();
    case FieldType::Time: return v.asTime() ? packetTime(*v.asTime()) : std::string();
    case FieldType::DateTime: {
        const auto ts = v.asTimestamp();
        return ts ? packetDate(ts->date) + "T" + packetTime(ts->time) : std::string();
    }
    case FieldType::Boolean: return v.asBool() ? "TRUE" : "FALSE";
    case FieldType::Float: return packetDouble(v.asDouble());
    case FieldType::Fixed: return v.asDecimal().toString();
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64: return std::to_string(v.asInt());
    default: return v.isText() ? v.text() : v.asString();
    }
}

void appendEscaped(std::string& out, std::string_view raw) {
    const std::string text = repairUtf8(raw);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c < 0x20) {
                out += "&#";
                out += std::to_string(c);
                out += ';';
            } else {
                out += ch;
            }
        }
    }
}

void appendAttr(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// Attribute names for the fields: the field's own name when it is a valid XML name, else a
// cleaned one (the real name then goes in "fieldname"). RowState and NullFields are ours.
std::vector<std::string> attributeNames(const std::vector<FieldDef>& fields) {
    std::vector<std::string> out;
    std::unordered_set<std::string> used{"rowstate", "nullfields"};
    for (const FieldDef& f : fields) {
        std::string n;
        for (char ch : f.name) {
            const auto c = static_cast<unsigned char>(ch);
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80 ||
                            (!n.empty() && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
            if (ok) n += ch;
            else if (n.empty() && c >= '0' && c <= '9') n += std::string("_") + ch;
            else n += '_';
        }
        if (n.empty()) n = "_";
        n = repairUtf8(n);
        std::string candidate = n;
        for (int k = 2; used.count(lower(candidate)); ++k) candidate = n + "_" + std::to_string(k);
        used.insert(lower(candidate));
        out.push_back(std::move(candidate));
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Reading

pugi::xml_node childNoCase(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && iequals(n.name(), name)) return n;
    return {};
}

pugi::xml_attribute attrNoCase(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (iequals(a.name(), name)) return a;
    return {};
}

bool isTrue(pugi::xml_attribute a) {
    const std::string v = lower(trim(a.value()));
    return v == "true" || v == "1" || v == "yes";
}

struct PacketField {
    FieldDef def;
    std::string attr;
};

struct LoadedRow {
    std::vector<Value> values;
    std::vector<Value> original;
    RowStatus status = RowStatus::Unmodified;
    bool gone = false;
};

int intAttr(pugi::xml_attribute a, int fallback) {
    const std::string_view s = trim(a.value());
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return a && ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

} // namespace

void readDataPacket(Dataset& ds, std::string_view bytes, std::string_view sourceName) {
    const std::string source(sourceName);
    const std::string inFile = "O arquivo \"" + source + "\" ";
    if (trim(bytes).empty()) throw DataPacketError(inFile + "está vazio.");

    Decoded decoded = decodeToUtf8(bytes, source);
    dropStrayParamsClose(decoded.text);

    pugi::xml_document doc;
    // No whitespace conversion of attributes: line breaks that other writers left raw inside
    // values are kept as they are.
    const pugi::xml_parse_result res =
        doc.load_buffer(decoded.text.data(), decoded.text.size(), pugi::parse_cdata | pugi::parse_escapes, pugi::encoding_utf8);
    if (!res) {
        const auto off = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, res.offset));
        const std::string_view upto = std::string_view(decoded.text).substr(0, std::min(off, decoded.text.size()));
        const auto line = 1 + std::count(upto.begin(), upto.end(), '\n');
        const auto nl = upto.rfind('\n');
        const auto col = nl == std::string_view::npos ? upto.size() + 1 : upto.size() - nl;
        throw DataPacketError(inFile + "não é um XML válido: " + parseErrorText(res.status) + " (linha " + std::to_string(line) +
                              ", coluna " + std::to_string(col) + ").");
    }

    const pugi::xml_node packet = childNoCase(doc, "DATAPACKET");
    if (!packet) throw DataPacketError(inFile + "não é um pacote de dados: falta o elemento DATAPACKET.");
    const pugi::xml_node metadata = childNoCase(packet, "METADATA");
    const pugi::xml_node fieldsNode = childNoCase(metadata, "FIELDS");
    if (!metadata || !fieldsNode) throw DataPacketError(inFile + "não é um pacote de dados: falta o elemento METADATA/FIELDS.");

    // Fields
    std::vector<PacketField> fields;
    for (pugi::xml_node fn = fieldsNode.first_child(); fn; fn = fn.next_sibling()) {
        if (fn.type() != pugi::node_element || !iequals(fn.name(), "FIELD")) continue;
        PacketField pf;
        pf.attr = attrNoCase(fn, "attrname").value();
        if (pf.attr.empty()) throw DataPacketError(inFile + "tem um campo sem nome (FIELD sem attrname).");
        const std::string display = attrNoCase(fn, "fieldname").value();
        pf.def.name = display.empty() ? pf.attr : display;
        if (decoded.windowsOrigin) fixWindowsReferences(pf.def.name);
        const std::string ftype = attrNoCase(fn, "fieldtype").value();
        const auto info = typeFromPacket(ftype);
        if (!info)
            throw DataPacketError(inFile + "tem o campo \"" + pf.def.name + "\" de tipo \"" + ftype + "\", que não é suportado.");
        pf.def.type = info->type;
        pf.def.packetType = ftype;
        pf.def.subtype = attrNoCase(fn, "SUBTYPE").value();
        const int width = intAttr(attrNoCase(fn, "WIDTH"), 0);
        pf.def.size = info->wideWidth ? width / 2 : width;
        pf.def.decimals = intAttr(attrNoCase(fn, "DECIMALS"), 0);
        pf.def.required = isTrue(attrNoCase(fn, "required"));
        pf.def.readOnly = isTrue(attrNoCase(fn, "readonly"));
        fields.push_back(std::move(pf));
    }
    std::vector<FieldDef> defs;
    std::unordered_map<std::string, std::size_t> byAttr, byAttrNoCase;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        defs.push_back(fields[i].def);
        byAttr.emplace(fields[i].attr, i);
        byAttrNoCase.emplace(lower(fields[i].attr), i);
    }
    // Check the names before any row is read, so that a bad file leaves the dataset alone.
    {
        Dataset probe;
        try {
            probe.createDataset(defs);
        } catch (const DatasetError& e) {
            throw DataPacketError(inFile + "tem campos inválidos: " + e.what());
        }
    }

    // Params and change log
    std::vector<std::pair<std::string, std::string>> params;
    std::unordered_map<long, long> baseOf;
    std::vector<std::pair<long, long>> logOrder; // (entry, kind) as the change log lists them
    if (const pugi::xml_node pn = childNoCase(metadata, "PARAMS")) {
        for (pugi::xml_attribute a = pn.first_attribute(); a; a = a.next_attribute()) {
            if (!iequals(a.name(), "CHANGE_LOG")) {
                params.emplace_back(a.name(), a.value());
                continue;
            }
            std::vector<long> nums;
            std::string_view s = a.value();
            while (!s.empty()) {
                const auto b = s.find_first_not_of(" \t\r\n");
                if (b == std::string_view::npos) break;
                s.remove_prefix(b);
                long v = 0;
                auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                if (ec != std::errc()) throw DataPacketError(inFile + "tem um registro de alterações (CHANGE_LOG) inválido.");
                nums.push_back(v);
                s.remove_prefix(static_cast<std::size_t>(p - s.data()));
            }
            for (std::size_t i = 0; i + 2 < nums.size(); i += 3) {
                if (nums[i + 1] != 0 && nums[i + 1] != nums[i]) baseOf[nums[i]] = nums[i + 1];
                logOrder.emplace_back(nums[i], nums[i + 2]);
            }
        }
    }

    // Rows
    std::vector<LoadedRow> rows;
    std::vector<long> rowOfEntry{-1}; // entry numbers start at 1
    const std::size_t nf = fields.size();
    long entry = 0;
    if (const pugi::xml_node rowData = childNoCase(packet, "ROWDATA")) {
        for (pugi::xml_node rn = rowData.first_child(); rn; rn = rn.next_sibling()) {
            if (rn.type() != pugi::node_element || !iequals(rn.name(), "ROW")) continue;
            ++entry;
            const auto rowText = [&] { return "linha " + std::to_string(entry); };
            std::vector<Value> vals(nf);
            std::vector<bool> present(nf, false);
            int state = 0;
            std::string nullList;
            for (pugi::xml_attribute a = rn.first_attribute(); a; a = a.next_attribute()) {
                std::size_t fi = nf;
                if (auto it = byAttr.find(a.name()); it != byAttr.end()) fi = it->second;
                else if (auto it2 = byAttrNoCase.find(lower(a.name())); it2 != byAttrNoCase.end()) fi = it2->second;
                if (fi == nf) {
                    if (iequals(a.name(), "RowState")) {
                        state = intAttr(a, -1);
                        if (state < 0)
                            throw DataPacketError(inFile + "tem um RowState inválido na " + rowText() + ": \"" + a.value() + "\".");
                    } else if (std::string_view(a.name()) == "NullFields") {
                        nullList = a.value();
                    }
                    continue;
                }
                std::string text = a.value();
                if (decoded.windowsOrigin) fixWindowsReferences(text);
                try {
                    vals[fi] = packetValue(fields[fi].def, std::move(text));
                } catch (const ConversionError& e) {
                    throw DataPacketError(inFile + "tem um valor inválido na " + rowText() + ", campo \"" + fields[fi].def.name +
                                          "\": \"" + a.value() + "\" (" + e.what() + ")");
                }
                present[fi] = true;
            }
            auto baseRow = [&](long fallback) -> long {
                auto it = baseOf.find(entry);
                const long base = it != baseOf.end() ? it->second : fallback;
                if (base < 1 || base >= static_cast<long>(rowOfEntry.size())) return -1;
                const long r = rowOfEntry[static_cast<std::size_t>(base)];
                if (r < 0 || rows[static_cast<std::size_t>(r)].gone || rows[static_cast<std::size_t>(r)].status == RowStatus::Deleted) return -1;
                return r;
            };

            if (state & 2) {
                const long r = baseRow(0);
                if (r >= 0) {
                    LoadedRow& b = rows[static_cast<std::size_t>(r)];
                    if (b.status == RowStatus::Inserted) {
                        b.gone = true;
                    } else {
                        if (b.status == RowStatus::Unmodified) b.original = b.values;
                        b.status = RowStatus::Deleted;
                    }
                    rowOfEntry.push_back(r);
                } else {
                    rows.push_back(LoadedRow{vals, vals, RowStatus::Deleted, false});
                    rowOfEntry.push_back(static_cast<long>(rows.size() - 1));
                }
            } else if (state & 8) {
                const long r = baseRow(entry - 1);
                if (r >= 0) {
                    LoadedRow& b = rows[static_cast<std::size_t>(r)];
                    std::vector<Value> merged = b.values;
                    for (std::size_t i = 0; i < nf; ++i)
                        if (present[i]) merged[i] = vals[i];
                    std::string_view nl = nullList;
                    while (!nl.empty()) {
                        const auto p = nl.find(';');
                        const std::string name(trim(nl.substr(0, p)));
                        if (auto it = byAttr.find(name); it != byAttr.end()) merged[it->second] = Value();
                        if (p == std::string_view::npos) break;
                        nl.remove_prefix(p + 1);
                    }
                    if (b.status == RowStatus::Unmodified) {
                        b.original = b.values;
                        b.status = RowStatus::Modified;
                    }
                    b.values = std::move(merged);
                    rowOfEntry.push_back(r);
                } else {
                    rows.push_back(LoadedRow{vals, vals, RowStatus::Modified, false});
                    rowOfEntry.push_back(static_cast<long>(rows.size() - 1));
                }
            } else {
                rows.push_back(LoadedRow{std::move(vals), {}, (state & 4) ? RowStatus::Inserted : RowStatus::Unmodified, false});
                rowOfEntry.push_back(static_cast<long>(rows.size() - 1));
            }
        }
    }

    // The log's order of the changes: a row takes the place of its first entry, a deletion
    // the place of the deletion; rows the log does not list follow in file order.
    std::vector<std::uint64_t> order(rows.size(), 0);
    for (std::size_t p = 0; p < logOrder.size(); ++p) {
        const auto [e, kind] = logOrder[p];
        if (e < 1 || e >= static_cast<long>(rowOfEntry.size()) || rowOfEntry[static_cast<std::size_t>(e)] < 0) continue;
        std::uint64_t& o = order[static_cast<std::size_t>(rowOfEntry[static_cast<std::size_t>(e)])];
        if (o == 0 || (kind & 2)) o = p + 1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (order[i] == 0) order[i] = logOrder.size() + i + 1;

    try {
        // Built apart and swapped in only when complete; keeps the caller's order and filter.
        Dataset loaded;
        loaded.sort(ds.order());
        loaded.setFilter(ds.filter());
        loaded.setLogChanges(ds.logChanges());
        loaded.createDataset(std::move(defs));
        loaded.packetParams() = std::move(params);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].gone)
                loaded.loadRow(std::move(rows[i].values), rows[i].status, std::move(rows[i].original),
                               rows[i].status == RowStatus::Unmodified ? 0 : order[i]);
        loaded.first();
        ds = std::move(loaded);
    } catch (const DatasetError& e) {
        throw DataPacketError("Erro ao carregar o arquivo \"" + source + "\": " + e.what());
    }
}

void loadDataPacket(Dataset& ds, const std::filesystem::path& file) {
    const std::string name = pathText(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataPacketError("Não foi possível abrir o arquivo \"" + name + "\".");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw DataPacketError("Não foi possível ler o arquivo \"" + name + "\".");
    readDataPacket(ds, bytes, name);
}

std::string writeDataPacket(const Dataset& ds) {
    const std::vector<FieldDef>& fields = ds.fields();
    const std::vector<std::string> attrs = attributeNames(fields);
    std::string body;

    struct LogEntry {
        long entry, base;
        int kind;
        std::uint64_t order;
    };
    std::vector<LogEntry> log;
    long entry = 0;

    auto writeRow = [&](const std::vector<Value>& values, int rowState, const std::vector<Value>* onlyChangedFrom) {
        body += "<ROW";
        if (rowState) appendAttr(body, "RowState", std::to_string(rowState));
        std::string nulls;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Value& v = values[i];
            if (onlyChangedFrom) {
                if (v == (*onlyChangedFrom)[i]) continue;
                if (v.isNull()) {
                    if (!nulls.empty()) nulls += ';';
                    nulls += attrs[i];
                    continue;
                }
            }
            if (v.isNull()) continue;
            appendAttr(body, attrs[i], packetText(fields[i], v));
        }
        if (!nulls.empty()) appendAttr(body, "NullFields", nulls);
        body += "/>\n";
        return ++entry;
    };

    ds.forEachStoredRow([&](const std::vector<Value>& values, RowStatus status, const std::vector<Value>& original,
                            std::uint64_t order) {
        switch (status) {
        case RowStatus::Unmodified: writeRow(values, 0, nullptr); break;
        case RowStatus::Inserted: log.push_back({writeRow(values, 4, nullptr), 0, 4, order}); break;
        case RowStatus::Deleted: log.push_back({writeRow(original, 2, nullptr), 0, 2, order}); break;
        case RowStatus::Modified: {
            const long orig = writeRow(original, 1, nullptr);
            log.push_back({writeRow(values, 8, &original), orig, 8, order});
            break;
        }
        }
    });
    std::stable_sort(log.begin(), log.end(), [](const LogEntry& a, const LogEntry& b) { return a.order < b.order; });

    std::string out;
    out.reserve(body.size() + 256 + fields.size() * 96);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out += "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        out += "<FIELD";
        appendAttr(out, "attrname", attrs[i]);
        if (attrs[i] != f.name) appendAttr(out, "fieldname", f.name);
        const auto kept = typeFromPacket(f.packetType);
        const bool keepType = kept && kept->type == f.type;
        appendAttr(out, "fieldtype", keepType ? std::string_view(f.packetType) : defaultPacketType(f.type));
        const bool wide = keepType ? kept->wideWidth : f.type == FieldType::WideString;
        if (f.required) appendAttr(out, "required", "true");
        if (f.readOnly) appendAttr(out, "readonly", "true");
        std::string subtype = f.subtype;
        if (subtype.empty() && f.type == FieldType::BlobText) subtype = "Text";
        if (!subtype.empty()) appendAttr(out, "SUBTYPE", subtype);
        if (f.type == FieldType::Fixed) appendAttr(out, "DECIMALS", std::to_string(f.decimals));
        if (f.size > 0) appendAttr(out, "WIDTH", std::to_string(wide ? f.size * 2 : f.size));
        out += "/>";
    }
    out += "</FIELDS><PARAMS";
    for (const auto& [name, value] : ds.packetParams()) appendAttr(out, name, value);
    if (!log.empty()) {
        std::string cl;
        for (const LogEntry& e : log) {
            if (!cl.empty()) cl += ' ';
            cl += std::to_string(e.entry) + " " + std::to_string(e.base) + " " + std::to_string(e.kind);
        }
        appendAttr(out, "CHANGE_LOG", cl);
    }
    out += "/></METADATA><ROWDATA>\n";
    out += body;
    out += "</ROWDATA></DATAPACKET>\n";
    return out;
}

void saveDataPacket(const Dataset& ds, const std::filesystem::path& file) {
    const std::string name = pathText(file);
    const std::string xml = writeDataPacket(ds);
    // Temporary file, flushed to disk, then renamed: a crash never leaves half a file.
    try {
        platform::writeFileAtomic(file.string(), xml);
    } catch (const std::exception& e) {
        throw DataPacketError("Não foi possível gravar o arquivo \"" + name + "\": " + e.what());
    }
}

} // namespace voral::db
