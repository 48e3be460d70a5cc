/*
 * Implements the larger operations of the byte writer and reader, plus whole-file input and
 * output. Each fixed-size read checks the remaining length through need() before touching the data
 * and then moves the position on, so a failed read leaves the position unchanged. Failures are
 * thrown as Error.
 */
#include "wadkit/bytes.h"

#include <cstdio>

namespace wadkit
{

// A name that fills the width exactly gets no terminating NUL.
void ByteOut::name(std::string_view s, size_t width)
{
    if (s.size() > width)
        throw Error("name '" + std::string(s) + "' is longer than " + std::to_string(width) +
                    " characters");
    for (size_t i = 0; i < width; i++)
        out_.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}

// Replaces four bytes already written and never grows the buffer. Only the low 32 bits of v are
// kept.
void ByteOut::patch32(size_t pos, int64_t v)
{
    if (pos + 4 > out_.size())
        throw Error("ByteOut::patch32 outside the written data");
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; i++)
        out_[pos + i] = uint8_t(u >> (8 * i));
}

// The position never exceeds the data size, so the subtraction cannot wrap; adding n to the
// position instead could overflow for a huge n.
void ByteIn::need(size_t n)
{
    if (n > data_.size() - pos_)
        throw Error(what_ + ": truncated (needs " + std::to_string(n) + " bytes at offset " +
                    std::to_string(pos_) + ", has " + std::to_string(data_.size()) + ")");
}

// Seeking exactly to the end is allowed; the next read of a byte or more then throws.
void ByteIn::seek(size_t p)
{
    if (p > data_.size())
        throw Error(what_ + ": offset " + std::to_string(p) + " is past the end (" +
                    std::to_string(data_.size()) + " bytes)");
    pos_ = p;
}

uint8_t ByteIn::u8()
{
    need(1);
    return data_[pos_++];
}

uint16_t ByteIn::u16()
{
    need(2);
    uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t ByteIn::u32()
{
    need(4);
    uint32_t v = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) |
                 (uint32_t(data_[pos_ + 2]) << 16) | (uint32_t(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
}

// The text stops at the first NUL, but the position still advances by the full width to the next
// field.
std::string ByteIn::name(size_t width)
{
    need(width);
    std::string s;
    for (size_t i = 0; i < width && data_[pos_ + i] != 0; i++)
        s.push_back(char(data_[pos_ + i]));
    pos_ += width;
    return s;
}

// Returns a view, not a copy, so the underlying data must outlive it.
std::span<const uint8_t> ByteIn::bytes(size_t n)
{
    need(n);
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
}

Bytes read_file(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        throw Error("cannot open '" + path + "' for reading");
    Bytes out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error, so the stream has to be asked before it is
    // closed.
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad)
        throw Error("error reading '" + path + "'");
    return out;
}

void write_file(const std::string &path, std::span<const uint8_t> data)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw Error("cannot open '" + path + "' for writing");
    size_t n = data.empty() ? 0 : std::fwrite(data.data(), 1, data.size(), f);
    bool bad = n != data.size();
    // Buffered data may only reach the disk on closing, so a failed fclose counts as a write
    // error.
    if (std::fclose(f) != 0)
        bad = true;
    if (bad)
        throw Error("error writing '" + path + "'");
}

} // namespace wadkit
