#pragma once
// Writes Outlook message files for the tests as trees of compound-file nodes: property
// streams with their fixed entries, "__substg1.0_" value streams, recipient and
// attachment storages and embedded messages.
#include <cstdio>
#include <string>
#include <vector>

#include "CompoundFileWriter.h"
#include "Foundation/Bytes.h"

namespace vb::testing {

class MsgProps {
 public:
  MsgProps& int32(std::uint16_t id, std::uint32_t value) {
    Bytes v;
    appendLE32(v, value);
    return fixed(id, 0x0003, v);
  }
  MsgProps& boolean(std::uint16_t id, bool value) {
    Bytes v;
    appendLE16(v, value ? 1 : 0);
    return fixed(id, 0x000B, v);
  }
  MsgProps& time(std::uint16_t id, std::uint64_t fileTime) {
    Bytes v;
    appendLE64(v, fileTime);
    return fixed(id, 0x0040, v);
  }
  MsgProps& unicode(std::uint16_t id, const std::u16string& text) {
    Bytes bytes;
    for (char16_t c : text) appendLE16(bytes, c);
    return variable(id, 0x001F, bytes);
  }
  MsgProps& string8(std::uint16_t id, const Bytes& bytes) { return variable(id, 0x001E, bytes); }
  MsgProps& binary(std::uint16_t id, const Bytes& bytes) { return variable(id, 0x0102, bytes); }
  // A value stream without a fixed entry.
  MsgProps& streamOnly(std::uint16_t id, std::uint16_t type, const Bytes& bytes) {
    streams_.push_back(CFNode::stream(substreamName(id, type), bytes));
    return *this;
  }

  std::vector<CFNode> nodes(std::size_t headerSize) const {
    Bytes stream(headerSize, '\0');
    stream += entries_;
    std::vector<CFNode> out{CFNode::stream("__properties_version1.0", stream)};
    out.insert(out.end(), streams_.begin(), streams_.end());
    return out;
  }

  static std::string substreamName(std::uint16_t id, std::uint16_t type) {
    char name[24];
    std::snprintf(name, sizeof name, "__substg1.0_%04X%04X", id, type);
    return name;
  }

 private:
  MsgProps& fixed(std::uint16_t id, std::uint16_t type, Bytes value) {
    appendLE32(entries_, static_cast<std::uint32_t>(id) << 16 | type);
    appendLE32(entries_, 0x6);
    value.resize(8, '\0');
    entries_ += value;
    return *this;
  }
  MsgProps& variable(std::uint16_t id, std::uint16_t type, const Bytes& bytes) {
    Bytes size;
    appendLE32(size, static_cast<std::uint32_t>(bytes.size()));
    fixed(id, type, size);
    return streamOnly(id, type, bytes);
  }

  Bytes entries_;
  std::vector<CFNode> streams_;
};

struct MsgMessage;

struct MsgAttachment {
  MsgProps props;
  std::vector<MsgMessage> embedded;  // zero or one
};

struct MsgMessage {
  MsgProps props;
  std::vector<MsgProps> recipients;
  std::vector<MsgAttachment> attachments;

  std::vector<CFNode> nodes(std::size_t headerSize) const {
    std::vector<CFNode> out = props.nodes(headerSize);
    char name[40];
    for (std::size_t i = 0; i < recipients.size(); ++i) {
      std::snprintf(name, sizeof name, "__recip_version1.0_#%08zX", i);
      out.push_back(CFNode::folder(name, recipients[i].nodes(8)));
    }
    for (std::size_t i = 0; i < attachments.size(); ++i) {
      std::snprintf(name, sizeof name, "__attach_version1.0_#%08zX", i);
      std::vector<CFNode> inside = attachments[i].props.nodes(8);
      for (const MsgMessage& m : attachments[i].embedded)
        inside.push_back(CFNode::folder("__substg1.0_3701000D", m.nodes(24)));
      out.push_back(CFNode::folder(name, inside));
    }
    return out;
  }
};

inline CompoundFileLayout writeMsg(const MsgMessage& message) { return writeCompoundFile(message.nodes(32)); }

}  // namespace vb::testing
