#pragma once

// Builds state blobs byte by byte for tests, independently of the plug-in's writer:
// little-endian int32 and float32, strings as UTF-8 plus one zero byte.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

struct BlobBuilder
{
    std::vector<std::uint8_t> bytes;
    std::map<std::string, size_t> marks; // named offsets, for cutting a blob at a field

    BlobBuilder& i32 (std::int32_t value)
    {
        std::uint32_t u;
        std::memcpy (&u, &value, 4);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back ((std::uint8_t) (u >> shift));
        return *this;
    }

    BlobBuilder& f32 (float value)
    {
        std::int32_t bits;
        std::memcpy (&bits, &value, 4);
        return i32 (bits);
    }

    BlobBuilder& str (const std::string& text)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());
        bytes.push_back (0);
        return *this;
    }

    BlobBuilder& raw (const std::vector<std::uint8_t>& more)
    {
        bytes.insert (bytes.end(), more.begin(), more.end());
        return *this;
    }

    BlobBuilder& mark (const std::string& name)
    {
        marks[name] = bytes.size();
        return *this;
    }

    BlobBuilder cut (size_t length) const
    {
        BlobBuilder shorter = *this;
        shorter.bytes.resize (std::min (length, bytes.size()));
        return shorter;
    }

    const void* data() const { return bytes.data(); }
    int size() const { return (int) bytes.size(); }
};
