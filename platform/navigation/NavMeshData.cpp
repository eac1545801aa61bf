/*
 * Converts a built mesh to and from one flat byte buffer and keeps that buffer as a cache file.
 * The layout is a header, then each tile as coordinates, size and bytes, then a checksum over all
 * that precedes it. Serialize and Deserialize must handle the same fields in the same order and
 * widths. Save and Load add the file handling, and Load also compares the stored key with the one
 * the caller expects. Numbers are stored in the machine's own byte order.
 */
#include "platform/navigation/NavMeshData.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/runtime/Log.h"

namespace {
constexpr uint32_t kMagic = 0x56414E42;  // "BNAV"
// Raise this when the layout changes, so that Deserialize turns older files away.
constexpr uint32_t kVersion = 1;
// A cap far above any map's, so a corrupt count cannot make us allocate wildly.
constexpr uint32_t kMaxTiles = 1u << 16;

class Writer {
public:
    std::vector<unsigned char> out;
    // Appends the raw bytes of v, so T must be trivially copyable. Callers cast int and size_t to
    // fixed-width types first, to keep the layout the same everywhere.
    template <class T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
    void PutBytes(const std::vector<unsigned char>& b) { out.insert(out.end(), b.begin(), b.end()); }
};

// Reads in sequence from a buffer it does not own, which must outlive it. A failed read moves
// nothing and leaves the target unchanged.
class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& b) : bytes(b) {}
    template <class T>
    bool Get(T& v) {
        if (bytes.size() - pos < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + pos, sizeof(T));
        pos += sizeof(T);
        return true;
    }
    bool GetBytes(std::vector<unsigned char>& b, size_t n) {
        // n comes from the file. Comparing it with what remains cannot overflow, and a false size
        // fails here before any memory is allocated for it.
        if (bytes.size() - pos < n) return false;
        b.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                 bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
        return true;
    }
    bool AtEnd() const { return pos == bytes.size(); }

private:
    const std::vector<unsigned char>& bytes;
    size_t pos = 0;
};

uint64_t Checksum(const unsigned char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

std::vector<unsigned char> NavMeshData::Serialize() const {
    Writer w;
    w.Put(kMagic);
    w.Put(kVersion);
    w.Put(key);
    for (float f : origin)
        w.Put(f);
    for (float f : boundsMin)
        w.Put(f);
    for (float f : boundsMax)
        w.Put(f);
    w.Put(tileWidth);
    w.Put(tileHeight);
    w.Put(static_cast<int32_t>(maxTiles));
    w.Put(static_cast<int32_t>(maxPolysPerTile));
    w.Put(static_cast<uint32_t>(tiles.size()));
    for (const NavMeshTileData& t : tiles) {
        w.Put(static_cast<int32_t>(t.x));
        w.Put(static_cast<int32_t>(t.y));
        w.Put(static_cast<uint32_t>(t.bytes.size()));
        w.PutBytes(t.bytes);
    }
    // The argument is evaluated before Put appends, so the checksum does not cover itself.
    w.Put(Checksum(w.out.data(), w.out.size()));
    // A member of a local is not moved on return by itself; without std::move the whole buffer
    // would be copied.
    return std::move(w.out);
}

std::optional<NavMeshData> NavMeshData::Deserialize(const std::vector<unsigned char>& bytes,
                                                    std::string& error) {
    // Keeps the subtraction below from wrapping around.
    if (bytes.size() < sizeof(uint64_t)) {
        error = "truncated";
        return std::nullopt;
    }
    const size_t bodySize = bytes.size() - sizeof(uint64_t);
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bodySize, sizeof(stored));
    // Tested before any parsing, so damage is reported as such and not as some odd field value.
    if (stored != Checksum(bytes.data(), bodySize)) {
        error = "checksum mismatch";
        return std::nullopt;
    }
    // Leaves the checksum out, so that AtEnd holds right after the last tile.
    std::vector<unsigned char> body(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bodySize));
    Reader r(body);
    uint32_t magic = 0, version = 0, tileCount = 0;
    int32_t maxTiles = 0, maxPolys = 0;
    NavMeshData d;
    bool ok = r.Get(magic) && r.Get(version);
    if (!ok || magic != kMagic) {
        error = "not a navigation mesh";
        return std::nullopt;
    }
    // Tested before the remaining fields, since another version may lay them out differently.
    if (version != kVersion) {
        error = "format version " + std::to_string(version) + ", expected " + std::to_string(kVersion);
        return std::nullopt;
    }
    // From here a failed read makes ok false, and the short-circuit skips the reads after it.
    ok = r.Get(d.key);
    for (float& f : d.origin)
        ok = ok && r.Get(f);
    for (float& f : d.boundsMin)
        ok = ok && r.Get(f);
    for (float& f : d.boundsMax)
        ok = ok && r.Get(f);
    ok = ok && r.Get(d.tileWidth) && r.Get(d.tileHeight) && r.Get(maxTiles) && r.Get(maxPolys) &&
         r.Get(tileCount);
    // Writing !(width > 0) instead of width <= 0 also rejects NaN.
    if (!ok || maxTiles <= 0 || maxPolys <= 0 || tileCount > kMaxTiles || !(d.tileWidth > 0.0f) ||
        !(d.tileHeight > 0.0f)) {
        error = "bad header";
        return std::nullopt;
    }
    d.maxTiles = maxTiles;
    d.maxPolysPerTile = maxPolys;
    d.tiles.resize(tileCount);
    for (NavMeshTileData& t : d.tiles) {
        int32_t x = 0, y = 0;
        uint32_t size = 0;
        if (!r.Get(x) || !r.Get(y) || !r.Get(size) || !r.GetBytes(t.bytes, size)) {
            error = "truncated tile";
            return std::nullopt;
        }
        t.x = x;
        t.y = y;
    }
    if (!r.AtEnd()) {
        error = "trailing bytes";
        return std::nullopt;
    }
    return d;
}

bool NavMeshData::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the temporary file cannot be opened.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename, because some platforms refuse
        // to rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::vector<unsigned char> bytes = Serialize();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Log::Warning("[navigation] could not write mesh cache {}", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The temporary file lies in the same directory, so this is a rename within one file system,
    // and it replaces an older cache.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Warning("[navigation] could not write mesh cache {}: {}", file.string(), ec.message());
        // Reuses ec, so the message has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<NavMeshData> NavMeshData::Load(const std::filesystem::path& file, uint64_t expectedKey) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<NavMeshData> d = Deserialize(bytes, error);
    // A well-formed file can still be stale: changed geometry or settings give another key, and
    // the mesh is dropped.
    if (d && d->key != expectedKey) {
        d.reset();
        error = "built from other geometry";
    }
    if (!d) Log::Warning("[navigation] mesh cache {} is unusable ({}), rebuilding", file.string(), error);
    return d;
}
