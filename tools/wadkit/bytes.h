// Little-endian byte writing and bounds-checked reading for the WAD toolkit.
//
// Every file format the toolkit makes is written field by field through
// ByteOut (explicit little-endian, never a struct dump) and read back through
// ByteIn, which throws wadkit::Error instead of reading past the end.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wadkit
{

using Bytes = std::vector<uint8_t>;

// Every failure of the toolkit (bad input data, bad map description, file
// errors) is reported as a wadkit::Error with a readable message.
class Error : public std::runtime_error
{
  public:
    explicit Error(const std::string &msg) : std::runtime_error(msg) {}
};

// Appends little-endian fields to a byte vector.
class ByteOut
{
  public:
    explicit ByteOut(Bytes &out) : out_(out) {}
    void u8(unsigned v) { out_.push_back(uint8_t(v)); }
    void le16(int v)
    {
        out_.push_back(uint8_t(v & 0xff));
        out_.push_back(uint8_t((unsigned(v) >> 8) & 0xff));
    }
    void le32(int64_t v)
    {
        uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; i++)
            out_.push_back(uint8_t(u >> (8 * i)));
    }
    void be16(int v)
    {
        out_.push_back(uint8_t((unsigned(v) >> 8) & 0xff));
        out_.push_back(uint8_t(v & 0xff));
    }
    void be32(int64_t v)
    {
        uint32_t u = uint32_t(v);
        for (int i = 3; i >= 0; i--)
            out_.push_back(uint8_t(u >> (8 * i)));
    }
    // A fixed-width name, NUL-padded (longer names are an Error).
    void name(std::string_view s, size_t width = 8);
    void bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    size_t size() const { return out_.size(); }
    // Overwrites a 32-bit field written earlier at byte position pos.
    void patch32(size_t pos, int64_t v);

  private:
    Bytes &out_;
};

// Reads little-endian fields from a span; a read past the end throws Error
// naming `what`.
class ByteIn
{
  public:
    ByteIn(std::span<const uint8_t> data, std::string what = "data")
        : data_(data), what_(std::move(what))
    {
    }
    size_t pos() const { return pos_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return data_.size() - pos_; }
    void seek(size_t p);
    uint8_t u8();
    uint16_t u16();
    int16_t s16() { return int16_t(u16()); }
    uint32_t u32();
    int32_t s32() { return int32_t(u32()); }
    std::string name(size_t width = 8);
    std::span<const uint8_t> bytes(size_t n);

  private:
    void need(size_t n);
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::string what_;
};

// Reads a whole file (Error when it cannot be read) / writes one.
Bytes read_file(const std::string &path);
void write_file(const std::string &path, std::span<const uint8_t> data);

} // namespace wadkit
