/*
 * Reduces a draw item, or a whole draw list, to a 64-bit digest that can be compared between
 * frames. Both Digest methods start a fresh Hasher, pass the fields through in a fixed order and
 * close with Finish. Each word is mixed into the state left by the words before it, so the order
 * of fields and of items counts. A look field added to DrawItem has to be mixed in by HashItem
 * too, or a change in it goes unnoticed.
 */
#include "engine/render/DrawList.h"

#include <cstring>
#include <type_traits>

namespace engine {
namespace {

// Each field is mixed in as one word (a multiply and a shift per field, not per byte), a sprite's
// name eight bytes at a time, then a final avalanche so that close frames give digests far apart.
// Fields are hashed one by one, never as whole structs, so padding bytes cannot leak in.
class Hasher {
  public:
    void Word(uint64_t word) {
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ULL;
        state_ ^= state_ >> 29;
    }
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The length goes in first because the tail below is zero-filled: "a" and "a\0" load the
        // same tail word and differ only in their sizes, 1 and 2.
        Word(size);
        for (; size >= 8; size -= 8, bytes += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, 8);
            Word(word);
        }
        if (size > 0) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, size);
            Word(word);
        }
    }
    template <class T>
    void Value(const T& value) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= 8);
        Word(static_cast<uint64_t>(value));
    }
    void Float(float value) {
        uint32_t bits = 0;
        // The bit pattern is hashed, not the numeric value, so 0.0 and -0.0 count as different.
        std::memcpy(&bits, &value, sizeof(bits));
        Word(bits);
    }
    void Color4(const Color& color) {
        Float(color.r);
        Float(color.g);
        Float(color.b);
        Float(color.a);
    }
    uint64_t Finish() const {
        uint64_t x = state_;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }

  private:
    uint64_t state_ = 0xcbf29ce484222325ULL;
};

void HashItem(Hasher& hash, const DrawItem& item, Vec2 origin = {}) {
    hash.Value(static_cast<uint8_t>(item.kind));
    hash.Value(static_cast<uint8_t>(item.space));
    hash.Float(item.center.x - origin.x);
    hash.Float(item.center.y - origin.y);
    hash.Float(item.size.x);
    hash.Float(item.size.y);
    hash.Float(item.rotation);
    // Three flags share one byte, one bit each: flipX and preserveAspect without shadow give 1 | 4
    // = 5.
    hash.Value(static_cast<uint8_t>(item.flipX | (item.shadow << 1) | (item.preserveAspect << 2)));
    hash.Color4(item.color);
    hash.Float(item.opacity);
    hash.Float(item.cornerRadius);
    hash.Value(static_cast<uint8_t>(item.clipped));
    // Corners left over in an unclipped item do not affect its digest; the flag hashed just before
    // tells the two cases apart.
    if (item.clipped) {
        hash.Float(item.clipMin.x);
        hash.Float(item.clipMin.y);
        hash.Float(item.clipMax.x);
        hash.Float(item.clipMax.y);
    }
    switch (item.kind) {
        case DrawKind::Sprite:
            if (item.sprite != nullptr) {
                hash.Bytes(item.sprite->data(), item.sprite->size());
            }
            break;
        case DrawKind::Text:
            // The revision represents the runs, which are not read here.
            hash.Value(item.textRevision);
            hash.Value(static_cast<uint8_t>(item.align));
            hash.Float(item.fontScale);
            hash.Float(item.minPixelSize);
            break;
        case DrawKind::Rect:
            break;
    }
}

}  // namespace

uint64_t DrawItem::Digest(Vec2 origin) const {
    Hasher hash;
    HashItem(hash, *this, origin);
    return hash.Finish();
}

uint64_t DrawList::Digest() const {
    Hasher hash;
    hash.Color4(clearColor);
    hash.Color4(letterboxColor);
    hash.Color4(letterboxFloorColor);
    hash.Float(cameraPosition.x);
    hash.Float(cameraPosition.y);
    hash.Float(cameraOrthographicSize);
    hash.Value(items.size());
    for (const DrawItem& item : items) HashItem(hash, item);
    return hash.Finish();
}

}  // namespace engine
