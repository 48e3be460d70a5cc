// The one bounds-checked reader for outside data (WAD directories, lumps, map
// records, pictures, demos, saved games, packets, config text) and its twin
// writer.
//
// A read past the end never touches memory outside the span: it returns 0,
// and the reader remembers that it failed and what was being read. Callers
// either test ok() (demos, packets: skip or stop quietly) or call check(),
// which ends the program with a message naming the data and the field.
#pragma once

#include "m_swap.h"

#include <span>
#include <string>
#include <vector>

class ByteReader
{
  public:
    ByteReader() = default;
    ByteReader(const void *data, size_t size, const char *what = "data")
        : data_(static_cast<const byte *>(data)), size_(data ? size : 0), what_(what)
    {
    }
    explicit ByteReader(std::span<const byte> s, const char *what = "data")
        : ByteReader(s.data(), s.size(), what)
    {
    }

    size_t size() const { return size_; }
    size_t pos() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool ok() const { return !failed_; }
    bool has(size_t n) const { return n <= size_ - pos_; }
    const char *what() const { return what_; }
    // The field that was being read when the reader first failed.
    const char *failed_field() const { return failed_field_; }

    // Names the field that the next reads belong to (for error messages).
    ByteReader &field(const char *name)
    {
        field_ = name;
        return *this;
    }

    bool seek(size_t p);
    bool skip(size_t n);

    uint8_t u8();
    int8_t s8() { return (int8_t)u8(); }
    uint16_t u16le();
    int16_t s16le() { return (int16_t)u16le(); }
    uint32_t u32le();
    int32_t s32le() { return (int32_t)u32le(); }
    uint16_t u16be();
    int16_t s16be() { return (int16_t)u16be(); }
    uint32_t u32be();
    int32_t s32be() { return (int32_t)u32be(); }

    // Copies n bytes; on a short span copies nothing, zero-fills dst and fails.
    bool bytes(void *dst, size_t n);
    // A view of the next n bytes (empty and failed when they are not there).
    std::span<const byte> span(size_t n);
    // Fixed-width NUL-padded name (e.g. 8-character lump names).
    std::string name(size_t width);

    // Stops the program with I_Error when any read failed.
    void check() const;

  private:
    bool fail(size_t n);

    const byte *data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    const char *what_ = "data";
    const char *field_ = "contents";
    const char *failed_field_ = nullptr;
    bool failed_ = false;
};

class ByteWriter
{
  public:
    ByteWriter() = default;

    void u8(uint8_t v) { buf_.push_back(v); }
    void s8(int8_t v) { buf_.push_back((uint8_t)v); }
    void u16le(uint16_t v);
    void s16le(int16_t v) { u16le((uint16_t)v); }
    void u32le(uint32_t v);
    void s32le(int32_t v) { u32le((uint32_t)v); }
    void u16be(uint16_t v);
    void s16be(int16_t v) { u16be((uint16_t)v); }
    void u32be(uint32_t v);
    void s32be(int32_t v) { u32be((uint32_t)v); }
    void bytes(const void *src, size_t n);
    // Fixed-width NUL-padded name; longer names are cut.
    void name(const char *s, size_t width);
    void zeros(size_t n) { buf_.insert(buf_.end(), n, 0); }

    // Overwrites already written bytes (for sizes and offsets known later).
    void put_u32le_at(size_t at, uint32_t v);

    size_t size() const { return buf_.size(); }
    const byte *data() const { return buf_.data(); }
    std::vector<byte> &buffer() { return buf_; }
    const std::vector<byte> &buffer() const { return buf_; }

  private:
    std::vector<byte> buf_;
};
