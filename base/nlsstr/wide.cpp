// Wide character codes: the classes, display width, case and full-width tests of a character
// held as its wide code, with the same tables and class bits as the cursor operations.
#include "zunt/wide.h"

#include "nlsstr/cursor_inl.h"

namespace {

using zunt::cursor::ClassMasks;

const li_csdef* csdef(const li_handle* h) {
  return LI_HANDLE_CSDEF(h);
}
bool single_byte(const li_handle* h) {
  return (h->flags & LI_FLAG_SINGLE_BYTE) != 0;
}

// The leaf word of a multibyte code: from the root, the bytes above the low byte select
// children from the most significant down (a zero byte is passed over, so a two-byte code
// and a four-byte code walk the same way from their first nonzero byte); the low byte picks
// the leaf word of the node reached. 0 when the tree does not hold the code.
uint16_t code_leaf(const li_cstree* node, uint32_t code) {
  for (int shift = 24; shift >= 8 && node != nullptr && node->inner; shift -= 8) {
    const uint32_t b = (code >> shift) & 0xFFu;
    if (b == 0) continue;
    node = node->children != nullptr ? node->children[b & (node->mask | 3u)] : nullptr;
  }
  if (node == nullptr || node->inner || node->leaves == nullptr) return 0;
  return node->leaves[code & 0xFFu & (node->mask | 3u)];
}

uint16_t leaf_of(const li_handle* h, uint32_t code) {
  return code_leaf(csdef(h)->cs_class_tree, code);
}

uint32_t classify(uint32_t code, const li_handle* h, const ClassMasks& m) {
  if (h == nullptr) return 0;
  if (single_byte(h)) {
    if (code > 0xFFu) return 0;
    const auto* to_code = static_cast<const uint16_t*>(LI_HANDLE_REF(h->class_ref));
    return liclas[to_code[code]] & m.sb;
  }
  if (code > 0xFFu) return leaf_of(h, code) & m.leaf;
  return static_cast<const uint16_t*>(LI_HANDLE_REF(h->aux_ref))[code] & m.attr;
}

// The case image of a code: the set's byte table below 256, the delta of the leaf word's
// case index above it (a set without the table or the deltas leaves the code as it is).
uint32_t map_case(uint32_t code, const li_handle* h, uint32_t table_ref, bool upper) {
  if (h == nullptr) return code;
  if (code <= 0xFFu) {
    const auto* table = static_cast<const uint8_t*>(LI_HANDLE_REF(table_ref));
    return table != nullptr ? table[code] : code;
  }
  if (single_byte(h)) return code;
  const li_csdef* d = csdef(h);
  const int32_t* delta = upper ? d->cs_mb_upper_delta : d->cs_mb_lower_delta;
  if (delta == nullptr) return code;
  return code + static_cast<uint32_t>(delta[leaf_of(h, code) & LI_MBL_CASE]);
}

}  // namespace

namespace zc = zunt::cursor;

extern "C" {

uint32_t liwalpx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kAlpha);
}
uint32_t liwalnx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kAlnum);
}
uint32_t liwdigx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kDigit);
}
uint32_t liwxdix(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kXdigit);
}
uint32_t liwspax(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kSpace);
}
uint32_t liwblax(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kBlank);
}
uint32_t liwpunx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kPunct);
}
uint32_t liwgrax(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kGraph);
}
uint32_t liwprix(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kPrint);
}
uint32_t liwuppx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kUpper);
}
uint32_t liwlowx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kLower);
}
uint32_t liwcntx(uint32_t code, const li_handle* h) {
  return classify(code, h, zc::kCntrl);
}

uint32_t liwdspx(uint32_t code, const li_handle* h) {
  if (h == nullptr || code <= 0xFFu || single_byte(h)) return 1;
  return (leaf_of(h, code) & LI_MBL_WIDE) ? 2 : 1;
}

uint32_t liwc2ux(uint32_t code, const li_handle* h) {
  return map_case(code, h, h != nullptr ? h->upper_ref : 0, true);
}

uint32_t liwc2lx(uint32_t code, const li_handle* h) {
  return map_case(code, h, h != nullptr ? h->lower_ref : 0, false);
}

int32_t liwctex(uint32_t code, uint8_t ch, const li_handle* h) {
  if (code == ch) return 1;
  if (h == nullptr) return 0;
  const li_csdef* d = csdef(h);
  if (d->cs_wide_forms == nullptr || ch < d->cs_wide_first || ch > d->cs_wide_last) return 0;
  const uint32_t form = d->cs_wide_forms[ch];
  return form != 0 && form == code ? 1 : 0;
}

int32_t liwcicx(uint32_t code1, uint32_t code2, const li_handle* h) {
  const uint32_t a = liwc2ux(code1, h), b = liwc2ux(code2, h);
  return a == b ? 0 : a < b ? -1 : 1;
}

}  // extern "C"
