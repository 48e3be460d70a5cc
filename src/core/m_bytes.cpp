/*
 * Reads and writes integers, byte runs and fixed-width names at a moving position, in either byte
 * order. Reads ask has() first; a short one goes through fail(), so callers can run a whole
 * sequence and test once at the end with ok() or check(). The writer appends to a growing buffer,
 * and only put_u32le_at goes back.
 */
#include "m_bytes.h"

#include "i_system.h"

#include <cstring>

bool ByteReader::fail(size_t)
{
    // Only the first failure is recorded, since later ones usually follow from it.
    if (!failed_)
    {
        failed_ = true;
        failed_field_ = field_;
    }
    return false;
}

bool ByteReader::seek(size_t p)
{
    // The position just past the last byte is allowed; a failed seek leaves the position alone.
    if (p > size_)
        return fail(0);
    pos_ = p;
    return true;
}

bool ByteReader::skip(size_t n)
{
    if (!has(n))
    {
        // Moving to the end keeps later reads from picking up leftovers: with 3 bytes left, a
        // failed u32le makes the next u8 fail too.
        pos_ = size_;
        return fail(n);
    }
    pos_ += n;
    return true;
}

uint8_t ByteReader::u8()
{
    if (!has(1))
        return fail(1), 0;
    return data_[pos_++];
}

uint16_t ByteReader::u16le()
{
    if (!has(2))
        return pos_ = size_, fail(2), 0;
    uint16_t v = RdU16LE(data_ + pos_);
    pos_ += 2;
    return v;
}

uint32_t ByteReader::u32le()
{
    if (!has(4))
        return pos_ = size_, fail(4), 0;
    uint32_t v = RdU32LE(data_ + pos_);
    pos_ += 4;
    return v;
}

uint16_t ByteReader::u16be()
{
    if (!has(2))
        return pos_ = size_, fail(2), 0;
    uint16_t v = RdU16BE(data_ + pos_);
    pos_ += 2;
    return v;
}

uint32_t ByteReader::u32be()
{
    if (!has(4))
        return pos_ = size_, fail(4), 0;
    uint32_t v = RdU32BE(data_ + pos_);
    pos_ += 4;
    return v;
}

bool ByteReader::bytes(void *dst, size_t n)
{
    if (!has(n))
    {
        // memset and memcpy must not be given null pointers, even for zero bytes.
        if (n)
            std::memset(dst, 0, n);
        pos_ = size_;
        return fail(n);
    }
    if (n)
        std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
}

std::span<const byte> ByteReader::span(size_t n)
{
    if (!has(n))
    {
        pos_ = size_;
        fail(n);
        return {};
    }
    std::span<const byte> s(data_ + pos_, n);
    pos_ += n;
    return s;
}

std::string ByteReader::name(size_t width)
{
    // Uses up the full width even when a NUL ends the name early.
    std::span<const byte> s = span(width);
    std::string out;
    for (byte c : s)
    {
        if (!c)
            break;
        out.push_back((char)c);
    }
    return out;
}

void ByteReader::check() const
{
    if (failed_)
        I_Error("%s is truncated: it ends inside its %s", what_, failed_field_ ? failed_field_ : "contents");
}

void ByteWriter::u16le(uint16_t v)
{
    byte b[2];
    WrU16LE(b, v);
    buf_.insert(buf_.end(), b, b + 2);
}

void ByteWriter::u32le(uint32_t v)
{
    byte b[4];
    WrU32LE(b, v);
    buf_.insert(buf_.end(), b, b + 4);
}

void ByteWriter::u16be(uint16_t v)
{
    byte b[2];
    WrU16BE(b, v);
    buf_.insert(buf_.end(), b, b + 2);
}

void ByteWriter::u32be(uint32_t v)
{
    byte b[4];
    WrU32BE(b, v);
    buf_.insert(buf_.end(), b, b + 4);
}

void ByteWriter::bytes(const void *src, size_t n)
{
    const byte *p = static_cast<const byte *>(src);
    buf_.insert(buf_.end(), p, p + n);
}

void ByteWriter::name(const char *s, size_t width)
{
    size_t i = 0;
    // A null name becomes all NULs; one that fills the width gets no terminator.
    for (; i < width && s && s[i]; i++)
        buf_.push_back((byte)s[i]);
    for (; i < width; i++)
        buf_.push_back(0);
}

void ByteWriter::put_u32le_at(size_t at, uint32_t v)
{
    if (at + 4 <= buf_.size())
        WrU32LE(buf_.data() + at, v);
}
