#pragma once
// Writes TNEF streams for the tests: attributes with their checksums, and MAPI property
// blocks for attMsgProps and attAttachment.
#include <cstdint>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb::testing {

class MapiProps {
 public:
  MapiProps& string8(std::uint16_t id, const std::string& text) { return variable(0x001E, id, {text + '\0'}); }
  MapiProps& unicode(std::uint16_t id, const std::u16string& text) {
    Bytes bytes;
    for (char16_t c : text) appendLE16(bytes, c);
    appendLE16(bytes, 0);
    return variable(0x001F, id, {bytes});
  }
  MapiProps& binary(std::uint16_t id, const Bytes& data) { return variable(0x0102, id, {data}); }
  MapiProps& multiString8(std::uint16_t id, const std::vector<std::string>& texts) {
    std::vector<Bytes> values;
    for (const auto& t : texts) values.push_back(t + '\0');
    return variable(0x101E, id, values);
  }
  MapiProps& int32(std::uint16_t id, std::uint32_t value) {
    tag(0x0003, id);
    appendLE32(body_, value);
    return *this;
  }
  // PtypInteger16, which the reader cannot size: it ends the list.
  MapiProps& int16(std::uint16_t id, std::uint16_t value) {
    tag(0x0002, id);
    appendLE32(body_, value);
    return *this;
  }
  // A named property (identifier from 0x8000) with a string name, holding a 32-bit value.
  MapiProps& namedInt32(std::uint16_t id, const std::u16string& name, std::uint32_t value) {
    tag(0x0003, id);
    body_ += Bytes(16, '\x42');
    appendLE32(body_, 1);
    Bytes utf16;
    for (char16_t c : name) appendLE16(utf16, c);
    appendLE16(utf16, 0);
    appendLE32(body_, static_cast<std::uint32_t>(utf16.size()));
    body_ += utf16;
    pad();
    appendLE32(body_, value);
    return *this;
  }

  Bytes bytes() const {
    Bytes out;
    appendLE32(out, count_);
    return out + body_;
  }

 private:
  void tag(std::uint16_t type, std::uint16_t id) {
    appendLE16(body_, type);
    appendLE16(body_, id);
    ++count_;
  }
  void pad() {
    while (body_.size() % 4) body_.push_back('\0');
  }
  MapiProps& variable(std::uint16_t type, std::uint16_t id, const std::vector<Bytes>& values) {
    tag(type, id);
    appendLE32(body_, static_cast<std::uint32_t>(values.size()));
    for (const Bytes& v : values) {
      appendLE32(body_, static_cast<std::uint32_t>(v.size()));
      body_ += v;
      pad();
    }
    return *this;
  }

  std::uint32_t count_ = 0;
  Bytes body_;
};

class TnefWriter {
 public:
  // The full attribute identifiers (type in the high word) that Outlook writes.
  static constexpr std::uint32_t attTnefVersion = 0x00089006, attOemCodepage = 0x00069007,
                                 attMessageClass = 0x00078008, attSubject = 0x00018004, attBody = 0x0002800C,
                                 attMsgProps = 0x00069003, attAttachRendData = 0x00069002,
                                 attAttachment = 0x00069005, attAttachData = 0x0006800F,
                                 attAttachTitle = 0x00018010;

  TnefWriter() {
    appendLE32(bytes_, 0x223E9F78);
    appendLE16(bytes_, 0x0001);
    Bytes version;
    appendLE32(version, 0x00010000);
    message(attTnefVersion, version);
    Bytes codepage;
    appendLE32(codepage, 1252);
    appendLE32(codepage, 0);
    message(attOemCodepage, codepage);
  }

  TnefWriter& message(std::uint32_t attribute, const Bytes& data) { return add(1, attribute, data); }
  TnefWriter& attachment(std::uint32_t attribute, const Bytes& data) { return add(2, attribute, data); }
  // attAttachRendData of an attached file, which opens every attachment.
  TnefWriter& beginAttachment() {
    Bytes rend;
    appendLE16(rend, 1);
    appendLE32(rend, 0xFFFFFFFF);
    appendLE16(rend, 0);
    appendLE16(rend, 0);
    appendLE32(rend, 0);
    return attachment(attAttachRendData, rend);
  }
  TnefWriter& add(std::uint8_t level, std::uint32_t attribute, const Bytes& data) {
    bytes_.push_back(static_cast<char>(level));
    appendLE32(bytes_, attribute);
    appendLE32(bytes_, static_cast<std::uint32_t>(data.size()));
    bytes_ += data;
    std::uint16_t sum = 0;
    for (unsigned char c : data) sum = static_cast<std::uint16_t>(sum + c);
    appendLE16(bytes_, sum);
    return *this;
  }

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace vb::testing
