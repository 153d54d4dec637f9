// NameIndex: numbered names found in any ASCII letter case, by open addressing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace grafwalk {

// Whether a and b are the same name when ASCII letters match regardless of
// case; every other byte must be equal.
bool EqualNoCase(std::string_view a, std::string_view b);

// Finds entry numbers 0, 1, 2, ... by their names. The names stay with the
// caller, which tells the index through nameOf(no) the name of entry no; the
// index holds four bytes a slot and is at most half full, so that a file of
// short lines does not cost many times its size. A name belongs to a scope
// (a key to its section): the same name in two scopes is two entries.
class NameIndex {
 public:
  struct Name {
    std::string_view Text;
    std::uint32_t Scope = 0;
  };

  NameIndex();

  std::uint32_t Count() const { return Entries; }

  template <typename NameOf>
  std::optional<std::uint32_t> Find(Name name, NameOf nameOf) const {
    const std::uint32_t entry = Slots[SlotOf(name, nameOf)];
    return entry != 0 ? std::optional<std::uint32_t>(entry - 1) : std::nullopt;
  }

  // The entry of name, or else a new one numbered Count() before the call,
  // to which the caller gives that name at once; whether it is new comes back
  // too.
  template <typename NameOf>
  std::pair<std::uint32_t, bool> FindOrAdd(Name name, NameOf nameOf) {
    MakeRoom(nameOf);
    std::uint32_t& entry = Slots[SlotOf(name, nameOf)];
    if (entry != 0) {
      return {entry - 1, false};
    }
    entry = ++Entries;
    return {entry - 1, true};
  }

 private:
  // FNV-1a over the name in lower case, seeded with the scope, and mixed at
  // the end so that its low bits can pick the slot.
  static std::uint64_t Hash(Name name);
  static std::size_t SlotsFor(std::size_t count);

  // The slot of the entry named name, or else the free slot where it goes.
  // Slots hold the entry number + 1, or 0 when free; as the index is at most
  // half full, there is always a free one.
  template <typename NameOf>
  std::size_t SlotOf(Name name, NameOf nameOf) const {
    const std::uint32_t* slot = Slots.data();
    const std::size_t mask = Slots.size() - 1;
    std::size_t i = Hash(name) & mask;
    while (slot[i] != 0) {
      const Name other = nameOf(slot[i] - 1);
      if (other.Scope == name.Scope && EqualNoCase(other.Text, name.Text)) {
        break;
      }
      i = (i + 1) & mask;
    }
    return i;
  }

  // Makes room for one more entry by building the table anew at twice the
  // size; every entry below Count() is one of the caller's already.
  template <typename NameOf>
  void MakeRoom(NameOf nameOf) {
    if (2 * (std::size_t{Entries} + 1) <= Slots.size()) {
      return;
    }
    Slots.assign(SlotsFor(std::size_t{Entries} + 1), 0);
    const std::size_t mask = Slots.size() - 1;
    for (std::uint32_t no = 0; no < Entries; ++no) {
      std::size_t i = Hash(nameOf(no)) & mask;
      while (Slots[i] != 0) {
        i = (i + 1) & mask;
      }
      Slots[i] = no + 1;
    }
  }

  std::vector<std::uint32_t> Slots;
  std::uint32_t Entries = 0;
};

}  // namespace grafwalk
