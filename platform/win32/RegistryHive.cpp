/*
 * Keeps one registry hive in memory as a tree of keys and values and mirrors it to a JSON file
 * that several processes may share. Reading goes through Refresh, which compares a file stamp and
 * calls Load when the file changed; Load checks nesting, parses the text and builds the tree.
 * Writing goes through Modify, which takes the lock file, refreshes, runs the caller's change on
 * the root and then saves, or leaves the save to the outermost EndBatch. Save replaces the file
 * through a temporary one. Members the loader does not recognise are carried along as text and
 * written back.
 */
#include "platform/win32/RegistryHive.h"

#include "platform/base/NoCase.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/win32/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace kv::registry {
namespace {

using Json = nlohmann::ordered_json;

// Load compares name and version for equality, so changing either makes it refuse the files
// already written, with ERROR_BADDB.
constexpr const char* kFormatName = "kelvane-registry";
constexpr int kFormatVersion = 1;
/// How deeply keys may nest.
constexpr int kMaxKeyDepth = 512;
/// How deeply the file's arrays and objects may nest: two levels per key and a few more for the
/// file, a value and members this version does not know. Copying a parsed value recurses once
/// per level, so deeper text is refused before it is parsed.
constexpr std::size_t kMaxJsonDepth = 2 * kMaxKeyDepth + 16;

/// A damaged file: the message names what is wrong.
struct HiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ordering for the binary searches in FindSubkey, AddSubkey and RemoveSubkey. They work only while
// `subkeys` stays sorted by CompareNoCase, so new subkeys must go in through AddSubkey.
bool Less(const std::unique_ptr<Key>& key, std::wstring_view name) {
    return CompareNoCase(key->name, name) < 0;
}

/// The name as EqualNoCase compares it: ASCII letters in lower case.
std::wstring Folded(std::wstring_view name) {
    std::wstring folded(name);
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return folded;
}

// ---- reading the file ----

/// The members of a JSON object, to append to without the linear look-up for an earlier member
/// of the same name (the names of a key's values and subkeys differ already).
Json::object_t::Container& Members(Json& object) {
    return *object.get_ptr<Json::object_t*>();
}

/// Builds the parsed file as the library's own reader does, except that a member is appended
/// without first looking for one of the same name: in an order-keeping object that look-up is
/// linear, which made a key of many values load in quadratic time. Repeated names are found by
/// the hive's own checks below.
class HiveReader : public nlohmann::json_sax<Json> {
public:
    /// The parsed text, or a discarded value when it is not valid JSON.
    static Json Parse(const std::string& text) {
        HiveReader reader;
        if (!Json::sax_parse(text, &reader))
            return Json(Json::value_t::discarded);
        return std::move(reader.root_);
    }

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    // Appends the member with a null value and remembers that value's address for Place to fill.
    // The address holds until the next member is appended to the same object, and by then the
    // value has arrived.
    bool key(string_t& name) override {
        auto& members = Members(*open_.back());
        members.emplace_back(std::move(name), Json());
        member_ = &members.back().second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    // Returning false stops the parser and makes sax_parse fail, which Parse turns into a
    // discarded value instead of an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    /// Places `value` where the text has it: the whole file, the next element of an open array or
    /// the value of the member just named. An open container's address stays valid while it is
    /// open, since nothing is added to its parent until it is closed.
    Json* Place(Json&& value) {
        // No container is open only for the outermost value, which therefore becomes the root.
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        if (open_.back()->is_array()) {
            open_.back()->get_ptr<Json::array_t*>()->push_back(std::move(value));
            return &open_.back()->get_ptr<Json::array_t*>()->back();
        }
        *member_ = std::move(value);
        return member_;
    }
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json container) {
        // Stores the address of the placed container, not of the argument, so that later members
        // land inside the tree.
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

// ---- value images in JSON ----

std::string ToHex(const std::vector<BYTE>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(data.size() * 2);
    for (BYTE b : data) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// Gives -1 for a character that is not a hex digit; FromHex relies on that to reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two digits make one byte, high half first: "0aff" gives 0x0A, 0xFF. Empty text gives empty data;
// damaged text throws, and Load turns that into ERROR_BADDB.
std::vector<BYTE> FromHex(const std::string& text) {
    if (text.size() % 2 != 0)
        throw HiveError("hex data of odd length");
    std::vector<BYTE> data(text.size() / 2);
    for (size_t i = 0; i < data.size(); ++i) {
        int high = HexDigit(text[2 * i]);
        int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            throw HiveError("bad hex digit");
        data[i] = static_cast<BYTE>(high * 16 + low);
    }
    return data;
}

/// The text of a string image when the image is exactly that text's UTF-16 (with at most one
/// final terminator), so that writing the text back gives the same bytes.
bool ImageAsText(const std::vector<BYTE>& data, std::string& text, bool& terminated) {
    if (data.size() % 2 != 0)
        return false;
    std::u16string units(data.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    // One final zero is taken off and remembered. The bytes 41 00 00 00 give "A" with `terminated`
    // true; with two more zero bytes a zero unit remains, the loop below refuses it and the value
    // is stored as hex.
    terminated = !units.empty() && units.back() == u'\0';
    if (terminated)
        units.pop_back();
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u == u'\0')
            return false;
        // A high surrogate must be followed by a low one, and a low one may not stand alone.
        // Unpaired halves have no valid UTF-8 form, so such an image would not survive the round
        // trip as text.
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    text = ToUtf8(FromUtf16(units));
    return true;
}

/// The members of `object` not named in `known`, as JSON object text ("" when none).
std::string Unknown(const Json& object, std::initializer_list<const char*> known) {
    Json rest = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* key) { return it.key() == key; }))
            rest[it.key()] = it.value();
    return rest.empty() ? std::string() : rest.dump();
}

/// The object to write into: the unknown members first, the known ones then set over them.
Json Base(const std::string& unknown) {
    // Parsing without exceptions gives a discarded value on bad text, which is not an object, so
    // the caller then starts from an empty one.
    Json parsed = unknown.empty() ? Json::object() : Json::parse(unknown, nullptr, false);
    return parsed.is_object() ? parsed : Json::object();
}

// Picks the most readable form that still restores the exact bytes. Anything else, such as
// REG_MULTI_SZ, a string with an odd byte count or a REG_DWORD that is not 4 bytes long, is
// written as its type number with hex data. ValueFromJson must be able to read each form written
// here.
Json ValueToJson(const Value& value) {
    Json json = Base(value.unknown);
    std::string text;
    bool terminated = false;
    if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && ImageAsText(value.data, text, terminated)) {
        json[value.type == REG_SZ ? "sz" : "expand_sz"] = text;
        json["nul"] = terminated;
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        // The bytes are little-endian: 78 56 34 12 gives 0x12345678, written as 305419896. The top
        // byte is widened to unsigned first, since shifting an int of 0x80 or more by 24 would run
        // into the sign bit.
        json["dword"] = uint32_t(value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                 (static_cast<uint32_t>(value.data[3]) << 24));
    } else if (value.type == REG_BINARY) {
        json["binary"] = ToHex(value.data);
    } else {
        json["type"] = value.type;
        json["hex"] = ToHex(value.data);
    }
    return json;
}

// The kind must match exactly, with no conversion. Asking for number_unsigned therefore also
// refuses negative numbers and fractions.
const Json& Member(const Json& object, const char* name, Json::value_t type) {
    auto it = object.find(name);
    if (it == object.end() || it->type() != type)
        throw HiveError(std::string("member \"") + name + "\" missing or of the wrong kind");
    return *it;
}

// The first form found decides the type, in the order sz, expand_sz, dword, binary, then type with
// hex. If an object holds several, the later ones are dropped, because all these names count as
// known and are left out of `unknown`.
Value ValueFromJson(const std::string& name, const Json& json) {
    if (!json.is_object())
        throw HiveError("value \"" + name + "\" is not an object");
    Value value;
    value.name = FromUtf8(name);
    auto text = [&](DWORD type, const char* member) {
        value.type = type;
        std::vector<BYTE> image =
            EncodeUtf16(FromUtf8(Member(json, member, Json::value_t::string).get<std::string>()));
        // "nul" is required for both string forms: it tells whether the stored image ended in a
        // terminator. "A" with true gives 41 00 00 00, with false 41 00.
        if (Member(json, "nul", Json::value_t::boolean).get<bool>())
            image.insert(image.end(), {0, 0});
        value.data = std::move(image);
    };
    if (json.contains("sz")) {
        text(REG_SZ, "sz");
    } else if (json.contains("expand_sz")) {
        text(REG_EXPAND_SZ, "expand_sz");
    } else if (json.contains("dword")) {
        const Json& number = json["dword"];
        if (!number.is_number_unsigned() || number.get<uint64_t>() > 0xFFFFFFFFull)
            throw HiveError("value \"" + name + "\": dword out of range");
        uint32_t n = static_cast<uint32_t>(number.get<uint64_t>());
        value.type = REG_DWORD;
        value.data = {BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
    } else if (json.contains("binary")) {
        value.type = REG_BINARY;
        value.data = FromHex(Member(json, "binary", Json::value_t::string).get<std::string>());
    } else {
        const Json& type = Member(json, "type", Json::value_t::number_unsigned);
        if (type.get<uint64_t>() > 0xFFFFFFFFull)
            throw HiveError("value \"" + name + "\": type out of range");
        value.type = static_cast<DWORD>(type.get<uint64_t>());
        value.data = FromHex(Member(json, "hex", Json::value_t::string).get<std::string>());
    }
    value.unknown = Unknown(json, {"sz", "expand_sz", "nul", "dword", "binary", "type", "hex"});
    return value;
}

// Recurses through the subtree. Empty lists are left out, so a key without values, subkeys or
// unknown members is written as {}. Members are appended without a look-up, which relies on names
// being unique within a key.
Json KeyToJson(const Key& key) {
    Json json = Base(key.unknown);
    if (!key.values.empty()) {
        Json values = Json::object();
        for (const Value& value : key.values)
            Members(values).emplace_back(ToUtf8(value.name), ValueToJson(value));
        json["values"] = std::move(values);
    }
    if (!key.subkeys.empty()) {
        Json keys = Json::object();
        for (const auto& subkey : key.subkeys)
            Members(keys).emplace_back(ToUtf8(subkey->name), KeyToJson(*subkey));
        json["keys"] = std::move(keys);
    }
    return json;
}

// Fills `key`, whose name the caller has already set, and recurses into its subkeys. Any fault
// throws and leaves the key partly filled, so Load passes a local root and takes it over only
// after success.
void KeyFromJson(const Json& json, Key& key, int depth) {
    if (!json.is_object())
        throw HiveError("key \"" + ToUtf8(key.name) + "\" is not an object");
    // The root has depth 0, so a key at depth 512 is accepted and one at 513 refused.
    if (depth > kMaxKeyDepth)
        throw HiveError("keys nested too deeply");
    if (auto values = json.find("values"); values != json.end()) {
        if (!values->is_object())
            throw HiveError("\"values\" of key \"" + ToUtf8(key.name) + "\" is not an object");
        // A set of the names seen keeps loading linear in the number of values.
        std::unordered_set<std::wstring> seen;
        for (auto it = values->begin(); it != values->end(); ++it) {
            Value value = ValueFromJson(it.key(), it.value());
            if (!seen.insert(Folded(value.name)).second)
                throw HiveError("value \"" + it.key() + "\" appears twice");
            key.values.push_back(std::move(value));
        }
    }
    if (auto keys = json.find("keys"); keys != json.end()) {
        if (!keys->is_object())
            throw HiveError("\"keys\" of key \"" + ToUtf8(key.name) + "\" is not an object");
        for (auto it = keys->begin(); it != keys->end(); ++it) {
            std::wstring name = FromUtf8(it.key());
            // A backslash separates the parts of a registry path, so a name containing one could
            // not be addressed as a single key.
            if (name.empty() || name.find(L'\\') != std::wstring::npos)
                throw HiveError("bad key name \"" + it.key() + "\"");
            // Must come before AddSubkey, which returns an existing key of that name; two entries
            // differing only in case would otherwise be merged silently.
            if (key.FindSubkey(name))
                throw HiveError("key \"" + it.key() + "\" appears twice");
            KeyFromJson(it.value(), key.AddSubkey(name), depth + 1);
        }
    }
    key.unknown = Unknown(json, {"values", "keys"});
}

// ---- files ----

FileStamp StampOf(const std::string& path) {
    // Identifies one state of the file without reading it. Save renames a new file into place, so
    // the inode differs from that of the file it replaces even when size and time are equal.
    FileStamp stamp;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, count);
    // fread gives 0 both at the end of the file and on an error; only ferror tells them apart, so
    // a partly read file is not taken for a whole one.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// write may take only part of the data or be interrupted by a signal, so it is repeated from where
// it stopped. A result of 0 counts as failure, which keeps the loop from running forever.
bool WriteAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Creates each folder above the file but not the last component: "/a/b/HKCU.json" makes "/a" and
// "/a/b". The search starts at 1 to skip the leading slash. Results are ignored because existing
// folders fail too; a folder that is really missing shows when the lock file cannot be opened.
void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

/// Holds an exclusive flock on the hive's lock file for its lifetime.
class HiveLock {
public:
    // Waits without a time limit until other holders let go. On failure no exception is thrown, so
    // the caller must ask Held().
    explicit HiveLock(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~HiveLock() {
        // Closing the descriptor releases the flock. The lock file itself stays on disk for the
        // next user.
        if (fd_ >= 0)
            ::close(fd_);
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// ---- Key ----

Key* Key::FindSubkey(std::wstring_view name) const {
    // lower_bound gives the first name not less than the one sought, so equality still has to be
    // checked: with "Alpha" and "Gamma" present, looking for "beta" lands on "Gamma".
    auto it = std::lower_bound(subkeys.begin(), subkeys.end(), name, Less);
    return it != subkeys.end() && EqualNoCase((*it)->name, name) ? it->get() : nullptr;
}

// Returns the existing key, with its old spelling, or inserts a new one at its sorted place. The
// reference stays valid when further subkeys are added, since the list moves only the pointers and
// not the keys.
Key& Key::AddSubkey(std::wstring_view name) {
    auto it = std::lower_bound(subkeys.begin(), subkeys.end(), name, Less);
    if (it != subkeys.end() && EqualNoCase((*it)->name, name))
        return **it;
    auto key = std::make_unique<Key>();
    key->name = std::wstring(name);
    return **subkeys.insert(it, std::move(key));
}

// Erasing the pointer destroys the whole subtree, so pointers to keys or values below it are
// invalid afterwards. A caller that must not delete subkeys has to check for them first.
bool Key::RemoveSubkey(std::wstring_view name) {
    auto it = std::lower_bound(subkeys.begin(), subkeys.end(), name, Less);
    if (it == subkeys.end() || !EqualNoCase((*it)->name, name))
        return false;
    subkeys.erase(it);
    return true;
}

// A linear search, because values are kept in the order they were first written rather than
// sorted. Do not keep the pointer across adding or removing values.
Value* Key::FindValue(std::wstring_view name) {
    for (Value& value : values)
        if (EqualNoCase(value.name, name))
            return &value;
    return nullptr;
}

const Value* Key::FindValue(std::wstring_view name) const {
    return const_cast<Key*>(this)->FindValue(name);
}

// Returns false when type and bytes are already the same, in which case nothing needs saving.
// Overwriting keeps the value's position, the spelling of its name and its unknown members.
bool Key::SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data) {
    if (Value* value = FindValue(name)) {
        if (value->type == type && value->data == data)
            return false;
        value->type = type;
        value->data = std::move(data);
        return true;
    }
    values.push_back(Value{std::wstring(name), type, std::move(data), std::string()});
    return true;
}

bool Key::RemoveValue(std::wstring_view name) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (EqualNoCase(it->name, name)) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

// Writes the low byte of each unit first and adds no terminator: "A" gives 41 00. Callers append
// the two zero bytes themselves where needed.
std::vector<BYTE> EncodeUtf16(std::wstring_view text) {
    std::u16string units = ToUtf16(text);
    std::vector<BYTE> data;
    data.reserve(units.size() * 2);
    for (char16_t u : units) {
        data.push_back(BYTE(u & 0xFF));
        data.push_back(BYTE(u >> 8));
    }
    return data;
}

// ---- RegistryHive ----

RegistryHive::RegistryHive(std::string jsonPath) : path_(std::move(jsonPath)) {
    // "/r/HKCU.json" gives the lock file "/r/HKCU.lock" and the temporary file "/r/HKCU.json.tmp".
    // The lock needs a file of its own because each save replaces the hive file, and a lock on the
    // replaced file would no longer exclude anyone. The temporary file sits in the same folder so
    // that rename can replace the hive in one step.
    std::string stem =
        path_.size() > 5 && path_.ends_with(".json") ? path_.substr(0, path_.size() - 5) : path_;
    lockPath_ = stem + ".lock";
    tempPath_ = path_ + ".tmp";
}

RegistryHive::~RegistryHive() = default;

// Must run before the tree is used. It may rebuild the tree, so Key and Value pointers obtained
// before the call must not be used after it.
LONG RegistryHive::Refresh() {
    // A batch's changes are in the tree only, and its lock keeps other processes from the file.
    if (batchLock_)
        return ERROR_SUCCESS;
    FileStamp stamp = StampOf(path_);
    if (loaded_ && stamp == stamp_)
        return ERROR_SUCCESS;
    return Load(stamp);
}

LONG RegistryHive::Load(const FileStamp& stamp) {
    // Stays false until the load has succeeded, so after any failure the next Refresh tries again
    // even if the file's stamp is unchanged.
    loaded_ = false;
    root_ = Key{};
    unknown_.clear();
    // A missing file is an empty hive, not an error; the file is first created by Save.
    if (!stamp.exists) {
        stamp_ = stamp;
        loaded_ = true;
        return ERROR_SUCCESS;
    }
    std::string content;
    if (!ReadWholeFile(path_, content)) {
        ReportDamage(std::string("cannot be read: ") + std::strerror(errno));
        return ERROR_BADDB;
    }
    // The stamp read before the content may be older than the content; take it again so that a
    // write racing with this read is picked up by the next Refresh.
    FileStamp after = StampOf(path_);
    if (kv::text::JsonNestingDepth(content) > kMaxJsonDepth) {
        ReportDamage("it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return ERROR_BADDB;
    }
    Json json = HiveReader::Parse(content);
    if (json.is_discarded()) {
        ReportDamage("it is not valid JSON");
        return ERROR_BADDB;
    }
    // Catches the JSON library's exceptions as well as HiveError, for instance when "format" is
    // present but not a string.
    try {
        if (!json.is_object() || json.value("format", std::string()) != kFormatName)
            throw HiveError("it is not a registry hive");
        if (Member(json, "version", Json::value_t::number_unsigned).get<uint64_t>() != kFormatVersion)
            throw HiveError("unknown version");
        Key root;
        KeyFromJson(Member(json, "root", Json::value_t::object), root, 0);
        root_ = std::move(root);
        unknown_ = Unknown(json, {"format", "version", "root"});
    } catch (const std::exception& error) {
        root_ = Key{};
        ReportDamage(error.what());
        return ERROR_BADDB;
    }
    // If the file changed during the read, an empty stamp is stored. It differs from that of any
    // existing file, so the next Refresh loads again.
    stamp_ = after == stamp ? stamp : FileStamp{};
    loaded_ = true;
    damageReported_ = false;
    return ERROR_SUCCESS;
}

// Every call on a damaged hive tries to load it again, so the message is printed once per state of
// the file. A changed but still damaged file is reported anew.
void RegistryHive::ReportDamage(const std::string& detail) {
    FileStamp stamp = StampOf(path_);
    if (damageReported_ && stamp == reportedDamage_)
        return;
    damageReported_ = true;
    reportedDamage_ = stamp;
    std::fprintf(stderr,
                 "kelvane: the registry file %s is damaged (%s); it is left unchanged and its keys cannot be "
                 "used until it is repaired or removed\n",
                 path_.c_str(), detail.c_str());
}

// The lock is taken before Refresh so that no other process can save between the read and this
// save, which would lose its change. `change` must leave the tree untouched when it fails or
// reports nothing changed, since the tree is then neither saved nor reloaded. It must not call
// Modify on the same hive: unless a batch already holds the lock, the inner call would wait for it
// forever.
LONG RegistryHive::Modify(const Change& change) {
    MakeFolders(path_);
    // A batch that changed something holds the lock already.
    std::unique_ptr<HiveLock> own = batchLock_ ? nullptr : std::make_unique<HiveLock>(lockPath_);
    // The batch's lock is reused because flock treats a second open of the same file as another
    // holder, even within one process.
    const HiveLock* lock = batchLock_ ? batchLock_.get() : own.get();
    if (!lock->Held()) {
        std::fprintf(stderr, "kelvane: cannot lock the registry file %s: %s\n", lockPath_.c_str(),
                     std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    if (LONG status = Refresh(); status != ERROR_SUCCESS)
        return status;
    bool changed = false;
    LONG status = change(root_, changed);
    if (status != ERROR_SUCCESS || !changed)
        return status;
    // The first change in a batch hands its lock over to the batch. From then on Refresh keeps the
    // tree as it is, and other processes wait until EndBatch.
    if (batchDepth_ > 0) {
        if (own)
            batchLock_ = std::move(own);
        return ERROR_SUCCESS;
    }
    status = Save();
    if (status != ERROR_SUCCESS)
        loaded_ = false; // the tree holds a change the file does not: read the file again next time
    return status;
}

void RegistryHive::BeginBatch() {
    ++batchDepth_;
}

// With two batches open, the first call only lowers the depth to 1 and reports success; the second
// one saves. A call without an open batch does nothing.
LONG RegistryHive::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return ERROR_SUCCESS;
    LONG status = ERROR_SUCCESS;
    // The lock is present only if something changed, so a batch without changes writes no file.
    // After a failed save the batch's changes are discarded by the reload that follows.
    if (batchLock_) {
        status = Save();
        if (status != ERROR_SUCCESS)
            loaded_ = false;
    }
    // Released only after Save, so no other process reads or writes the hive between the batch's
    // changes and the new file.
    batchLock_.reset();
    return status;
}

// The caller must hold the lock: the temporary file has a fixed name and is truncated on opening,
// so two savers at once would mix their output.
LONG RegistryHive::Save() {
    Json json = Base(unknown_);
    json["format"] = kFormatName;
    json["version"] = kFormatVersion;
    json["root"] = KeyToJson(root_);
    // Invalid UTF-8 is replaced in the output; the library's default would throw here.
    std::string content = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The data must be on disk before the rename, or a crash could leave an incomplete file under
    // the real name. Each step runs only if the one before succeeded.
    bool ok = fd >= 0 && WriteAll(fd, content) && fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno before the message is printed.
    int savedErrno = errno;
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (ok && std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tempPath_.c_str());
        std::fprintf(stderr, "kelvane: cannot write the registry file %s: %s\n", path_.c_str(),
                     std::strerror(savedErrno));
        return ERROR_CANTWRITE;
    }
    // Syncing the folder makes the rename itself survive a crash. Failure here is not reported, as
    // the new file is already in place.
    int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    // Remembers the file just written, so that the next Refresh does not read back what the tree
    // already holds.
    stamp_ = StampOf(path_);
    return ERROR_SUCCESS;
}

} // namespace kv::registry
