// The route table, the route graph and its search, the route cache slots of li_status and
// routes for a caller's own character set.
#include <cstring>
#include <utility>

#include "nlsconv/conv_internal.h"

namespace zunt::conv {
namespace {

// The built-in route table: from, to, converter, cost. Ended by a 0 step.
constexpr li_route_step kRoutes[] = {
    {999, 999, 0, 99}, {1, 829, 1, 1},    {1, 830, 2, 1},    {1, 832, 3, 1},    {1, 840, 4, 1},
    {1, 850, 5, 1},    {1, 860, 6, 1},    {829, 1, 7, 10},   {830, 1, 8, 10},   {830, 832, 9, 1},
    {832, 1, 10, 10},  {832, 830, 11, 1}, {832, 833, 12, 2}, {833, 832, 13, 5}, {840, 1, 14, 10},
    {840, 842, 15, 2}, {842, 840, 16, 5}, {850, 1, 17, 10},  {860, 1, 18, 10},  {832, 998, 19, 2},
    {998, 832, 20, 5}, {2, 997, 21, 5},   {997, 2, 22, 10},  {865, 1, 23, 10},  {1, 865, 24, 1},
    {829, 830, 25, 1}, {830, 829, 26, 2}, {833, 835, 27, 1}, {835, 833, 28, 1}, {860, 865, 29, 7},
    {865, 860, 30, 2}, {0, 0, 0, 0},
};

// A route table ends at its first step with from_id 0; tables are read at most this far.
constexpr int kMaxTable = 512;

// A null table selects the built-in kRoutes, so every public search below takes null to mean the
// built-in graph.
const li_route_step* table_or_builtin(const li_route_step* t) noexcept {
  return t != nullptr ? t : kRoutes;
}

// Weighs the first step between the two ids by the low byte of its cost. A missing step, or a
// weight at or above LIG_NO_EDGE, comes back as LIG_NO_EDGE, which the search treats as no edge.
int32_t weight(const li_route_step* t, uint16_t from, uint16_t to) noexcept {
  const li_route_step* s = ligfar(t, from, to);
  if (s == nullptr) return LIG_NO_EDGE;
  const int32_t w = s->cost & 0xFF;
  return w >= LIG_NO_EDGE ? LIG_NO_EDGE : w;
}

// Ids from 800 up never count as single-byte here, whatever their definition says; below 800 the
// id must name a known single-byte set.
bool single_id(uint16_t id) noexcept {
  if (id >= 800) return false;
  const li_csdef* cs = charset_by_id(id);
  return cs != nullptr && is_single(cs);
}

// The status may be null, as it is for the reverse search in lighcm; the code is then dropped.
void fail(li_status* st, int32_t code) noexcept {
  if (st != nullptr) st->code = code;
}

void clear_slot(li_route_slot* s) noexcept {
  std::memset(s, 0, sizeof *s);
}

// Zeroes the whole slot first, so the entry after the n copied steps has from_id 0 and ends the
// route for slot_route.
void store_slot(li_route_slot* slot, uint16_t src, uint16_t dst, const li_route_step* steps,
                int32_t n) noexcept {
  clear_slot(slot);
  slot->src_id = src;
  slot->dst_id = dst;
  for (int32_t i = 0; i < n; ++i) slot->steps[i] = steps[i];
}

// Search with bridging fallback, as the cache fill does it.
int32_t search(uint16_t src, uint16_t dst, li_route_step* steps, li_status* st) noexcept {
  // A private status keeps the failure code of the direct search out of the bridging attempt. Only
  // the final failure reaches st, and st may be null.
  li_status local;
  std::memset(&local, 0, sizeof local);
  int32_t n = ligsrg(nullptr, src, dst, steps, &local);
  if (n > 0) return n;
  local.code = 0;
  n = ligmbs(nullptr, src, dst, steps, &local);
  if (n > 0) return n;
  // Passes on the bridging search's own code, such as LI_STATUS_UNKNOWN_ID, or
  // LI_STATUS_NO_CONVERSION when it set none.
  fail(st, local.code != 0 ? local.code : LI_STATUS_NO_CONVERSION);
  return 0;
}

// A step counts as built-in when its from, to and converter all match a kRoutes entry; its cost is
// not compared.
bool builtin_step(const li_route_step& s) noexcept {
  for (const li_route_step* t = kRoutes; t->from_id != 0; ++t)
    if (t->from_id == s.from_id && t->to_id == s.to_id && t->converter == s.converter) return true;
  return false;
}

// A slot is used only when it names the pair and its steps form a route that the built-in
// table (or a single-byte bridge) can run: the record lives in caller memory.
bool slot_route(const li_route_slot& slot, uint16_t src, uint16_t dst, Route* r, const li_csdef* src_cs,
                const li_csdef* dst_cs) noexcept {
  // A pair of equal ids is never served from a slot, not even by the self route that lighcm
  // stores.
  if (slot.src_id != src || slot.dst_id != dst || src == dst) return false;
  int n = 0;
  while (n <= LIG_MAX_STEPS && slot.steps[n].from_id != 0) ++n;
  if (n == 0 || n > LIG_MAX_STEPS) return false;
  if (slot.steps[0].from_id != src || slot.steps[n - 1].to_id != dst) return false;
  for (int i = 0; i < n; ++i) {
    const li_route_step& s = slot.steps[i];
    // Each step must start where the previous one ended, so the chain runs from src to dst without
    // gaps.
    if (i > 0 && slot.steps[i - 1].to_id != s.from_id) return false;
    if (s.converter >= LIG_CONVERTERS) return false;
    // Converter 0 is the single-byte bridge that ligmbs and ligpth insert; it is accepted only
    // between two single-byte ids.
    if (s.converter == 0) {
      if (!single_id(s.from_id) || !single_id(s.to_id)) return false;
    } else if (!builtin_step(s)) {
      return false;
    }
    // The caller's own definition may replace the looked-up set for the source only; every later
    // set comes from its id.
    const li_csdef* cs = i == 0 && src_cs != nullptr ? src_cs : charset_by_id(s.from_id);
    if (cs == nullptr) return false;
    r->converter[i] = s.converter;
    r->sets[i] = cs;
  }
  // sets holds count + 1 entries: step i converts from sets[i] to sets[i + 1], so the last entry
  // is the target.
  r->sets[n] = dst_cs != nullptr ? dst_cs : charset_by_id(dst);
  if (r->sets[n] == nullptr) return false;
  r->count = n;
  return true;
}

}  // namespace

// Tries the cached forward and backward slots first, then refills both through lighcm (which takes
// the target id first) and checks the refilled forward slot. st must not be null. When the refill
// fails, the code left by its search stays in st.
bool find_route(li_status* st, uint16_t src, uint16_t dst, Route* r, const li_csdef* src_cs,
                const li_csdef* dst_cs) noexcept {
  if (slot_route(st->route_fwd, src, dst, r, src_cs, dst_cs) ||
      slot_route(st->route_back, src, dst, r, src_cs, dst_cs))
    return true;
  li_route_slot* s = lighcm(dst, src, st);
  if (s == nullptr) return false;
  if (slot_route(*s, src, dst, r, src_cs, dst_cs)) return true;
  // The fresh route failed a check in slot_route, for example a step whose converter does not
  // match the built-in table.
  fail(st, LI_STATUS_NO_CONVERSION);
  return false;
}

}  // namespace zunt::conv

using namespace zunt::conv;

extern "C" {

const li_route_step* const ligraw = zunt::conv::kRoutes;

// Collects the distinct ids in order of first appearance, the from id before the to id; for
// kRoutes this gives 999, 1, 829, 830 and so on. nodes needs room for LIG_MAX_NODES ids. Any ids
// past that count are dropped without notice, which leaves them unreachable for ligsrg.
ZUNT_API int32_t ligful(const li_route_step* table, uint16_t* nodes) {
  const li_route_step* t = table_or_builtin(table);
  int32_t n = 0;
  for (int i = 0; i < kMaxTable && t[i].from_id != 0; ++i) {
    const uint16_t ids[2] = {t[i].from_id, t[i].to_id};
    for (uint16_t id : ids) {
      if (ligu2l(id, nodes, n) >= 0) continue;
      if (n == LIG_MAX_NODES) return n;
      nodes[n++] = id;
    }
  }
  return n;
}

// Linear scan; when a pair appears more than once, the first entry wins.
ZUNT_API const li_route_step* ligfar(const li_route_step* table, uint16_t from_id, uint16_t to_id) {
  const li_route_step* t = table_or_builtin(table);
  for (int i = 0; i < kMaxTable && t[i].from_id != 0; ++i)
    if (t[i].from_id == from_id && t[i].to_id == to_id) return &t[i];
  return nullptr;
}

ZUNT_API int32_t ligast(const li_route_step* table, uint16_t from_id, uint16_t to_id) {
  return weight(table_or_builtin(table), from_id, to_id);
}

ZUNT_API int32_t ligu2l(uint16_t id, const uint16_t* nodes, int32_t count) {
  if (nodes == nullptr) return -1;
  for (int32_t i = 0; i < count; ++i)
    if (nodes[i] == id) return i;
  return -1;
}

// Dijkstra's shortest-path search over a dense weight matrix. On success steps holds the route in
// order plus a zero terminator, so it needs one entry more than the route. In kRoutes, 829 to 832
// costs 2 through 830 (converters 25 and 9), against 11 through 1, so two steps come back.
ZUNT_API int32_t ligsrg(const li_route_step* table, uint16_t src_id, uint16_t dst_id, li_route_step* steps,
                        li_status* status) {
  const li_route_step* t = table_or_builtin(table);
  uint16_t nodes[LIG_MAX_NODES];
  const int32_t count = ligful(t, nodes);
  const int32_t s = ligu2l(src_id, nodes, count), g = ligu2l(dst_id, nodes, count);
  if (s < 0 || g < 0 || steps == nullptr) {
    fail(status, LI_STATUS_NO_CONVERSION);
    return 0;
  }
  // Every pair is weighed once up front. A pair with no step weighs LIG_NO_EDGE, and so does an id
  // to itself unless the table lists a step for it.
  int32_t w[LIG_MAX_NODES][LIG_MAX_NODES];
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < count; ++j) w[i][j] = weight(t, nodes[i], nodes[j]);
  int32_t dist[LIG_MAX_NODES], pred[LIG_MAX_NODES];
  bool seen[LIG_MAX_NODES];
  // Every node starts at its direct weight from the source, with the source as its predecessor;
  // the source is marked settled and is never relaxed.
  for (int32_t i = 0; i < count; ++i) {
    seen[i] = false;
    dist[i] = w[s][i];
    pred[i] = s;
  }
  seen[s] = true;
  for (int32_t round = 0; round < count - 1; ++round) {
    int32_t k = -1;
    for (int32_t i = 0; i < count; ++i)
      if (!seen[i] && dist[i] < LIG_NO_EDGE && (k < 0 || dist[i] < dist[k])) k = i;
    if (k < 0) break;
    seen[k] = true;
    for (int32_t j = count - 1; j >= 0; --j) {
      if (seen[j]) continue;
      const int32_t via = dist[k] + w[k][j];
      // Because the test is >=, an equal-cost path through the node settled later replaces the
      // recorded predecessor.
      if (dist[j] >= via) {
        pred[j] = k;
        dist[j] = via;
      }
    }
  }
  // When source and target are the same id, dist comes from that id's self step. If it has one,
  // the trace-back finds no steps and 0 is returned with the status untouched.
  if (dist[g] >= LIG_NO_EDGE) {
    fail(status, LI_STATUS_NO_CONVERSION);
    return 0;
  }
  li_route_step back[LIG_MAX_STEPS];
  int32_t n = 0;
  // Walks the predecessors back from the target and re-reads each step with ligfar, so the copied
  // steps keep their converter and full cost. A route longer than LIG_MAX_STEPS steps fails.
  for (int32_t at = g; at != s;) {
    const int32_t p = pred[at];
    const li_route_step* e = ligfar(t, nodes[p], nodes[at]);
    if (e == nullptr || n == LIG_MAX_STEPS) {
      fail(status, LI_STATUS_NO_CONVERSION);
      return 0;
    }
    back[n++] = *e;
    at = p;
  }
  for (int32_t i = 0; i < n; ++i) steps[i] = back[n - 1 - i];
  std::memset(&steps[n], 0, sizeof steps[n]);
  return n;
}

// Joins a multibyte id and a single-byte id: the search runs from the multibyte side to a
// single-byte id of the table, then a converter-0 step links that id to the single-byte end.
ZUNT_API int32_t ligmbs(const li_route_step* table, uint16_t src_id, uint16_t dst_id, li_route_step* steps,
                        li_status* status) {
  const li_route_step* t = table_or_builtin(table);
  if (steps == nullptr) {
    fail(status, LI_STATUS_NO_CONVERSION);
    return 0;
  }
  if (charset_by_id(src_id) == nullptr || charset_by_id(dst_id) == nullptr) {
    fail(status, LI_STATUS_UNKNOWN_ID);
    return 0;
  }
  const bool dst_single = single_id(dst_id), src_single = single_id(src_id);
  // When both ids are single-byte, or both multibyte, there is nothing to bridge.
  if (dst_single == src_single) {
    fail(status, LI_STATUS_NO_CONVERSION);
    return 0;
  }
  // The single-byte set the route meets: the cheapest step between the multibyte side and
  // a single-byte id (the first on ties), else US7ASCII.
  uint16_t via = 1;
  int32_t best = LIG_NO_EDGE + 1;
  // The loop only tests for an id below 800; whether the chosen id is single-byte is checked after
  // the search.
  for (int i = 0; i < kMaxTable && t[i].from_id != 0; ++i) {
    const li_route_step& e = t[i];
    const bool fits =
        dst_single ? (e.from_id == src_id && e.to_id < 800) : (e.to_id == dst_id && e.from_id < 800);
    if (fits && (e.cost & 0xFF) < best) {
      best = e.cost & 0xFF;
      via = dst_single ? e.to_id : e.from_id;
    }
  }
  li_route_step part[LIG_MAX_STEPS + 1];
  li_status local;
  std::memset(&local, 0, sizeof local);
  // From 832 to a single-byte target, the only kRoutes step from 832 to an id below 800 goes to 1
  // at cost 10. So via is 1, the search returns the single step from 832 to 1, and the bridge from
  // 1 to the target follows.
  const int32_t n = dst_single ? ligsrg(t, src_id, via, part, &local) : ligsrg(t, via, dst_id, part, &local);
  // The bridge step needs a place too, so the searched part may use at most LIG_MAX_STEPS - 1
  // steps.
  if (n == 0 || n + 1 > LIG_MAX_STEPS || !single_id(via)) {
    fail(status, LI_STATUS_NO_CONVERSION);
    return 0;
  }
  int32_t k = 0;
  if (!dst_single) steps[k++] = li_route_step{src_id, via, 0, 0};
  for (int32_t i = 0; i < n; ++i) steps[k++] = part[i];
  if (dst_single) steps[k++] = li_route_step{via, dst_id, 0, 0};
  std::memset(&steps[k], 0, sizeof steps[k]);
  return k;
}

// Fills both route slots of status and returns the forward one. It returns null when status is
// null or no forward route exists. The target id comes first.
ZUNT_API li_route_slot* lighcm(uint16_t dst_id, uint16_t src_id, li_status* status) {
  if (status == nullptr) return nullptr;
  li_route_step steps[LIG_MAX_STEPS + 1];
  // Equal ids get a one-step self route with converter 0 in both slots, without any search.
  if (dst_id == src_id) {
    const li_route_step self{src_id, src_id, 0, 0};
    store_slot(&status->route_fwd, src_id, src_id, &self, 1);
    store_slot(&status->route_back, src_id, src_id, &self, 1);
    status->code = LI_STATUS_OK;
    return &status->route_fwd;
  }
  int32_t n = search(src_id, dst_id, steps, status);
  // The failed search has already set status->code; the slots keep their previous contents.
  if (n == 0) return nullptr;
  store_slot(&status->route_fwd, src_id, dst_id, steps, n);
  // The reverse search reports to no status, so its failure still leaves the result OK. The back
  // slot is then cleared so that no route from an earlier pair remains in it.
  n = search(dst_id, src_id, steps, nullptr);
  if (n > 0)
    store_slot(&status->route_back, dst_id, src_id, steps, n);
  else
    clear_slot(&status->route_back);
  status->code = LI_STATUS_OK;
  return &status->route_fwd;
}

// Finds how a caller's character set reaches a built-in one. The built-in table and the caller's
// steps are joined into one graph and searched in both directions. The built-in parts of the two
// routes go to route_fwd and route_back, and incoming and outgoing receive the built-in ids where
// the routes cross between the tables.
ZUNT_API int32_t ligpth(const li_route_step* caller_routes, uint16_t builtin_id, uint16_t caller_id,
                        uint16_t* outgoing, uint16_t* incoming, li_status* status) {
  if (status == nullptr) return 0;
  status->code = LI_STATUS_OK;
  const uint16_t a = builtin_id, b = caller_id;
  uint16_t out_id = 0, in_id = 0;
  // Every exit goes through done, so both out-parameters are always written: with the ids found so
  // far, or 0.
  auto done = [&](int32_t ok) {
    if (outgoing != nullptr) *outgoing = out_id;
    if (incoming != nullptr) *incoming = in_id;
    return ok;
  };
  if (a == LIG_ID_CODES || b == LIG_ID_CODES) {
    status->code = LI_STATUS_UNKNOWN_ID;
    return done(0);
  }
  // Two ids below 800 need no graph and touch no slot. Two single-byte sets pair directly on the
  // caller id, a built-in id without a definition is passed back as it is, and any other pair is
  // answered with LIG_ID_CODES.
  if (a < 800 && b < 800) {
    if (single_id(a) && single_id(b))
      out_id = in_id = b;
    else if (charset_by_id(a) == nullptr)
      out_id = in_id = a;
    else
      out_id = in_id = static_cast<uint16_t>(LIG_ID_CODES);
    return done(1);
  }
  // The combined graph lives here: the caller's table is only read. Its ids are negated
  // (two's complement in 16 bits), so they cannot meet the built-in ids below 0x8000.
  constexpr int kCombined = 160;
  // The built-in steps come first (31 entries), then the caller's negated steps, then the bridges,
  // up to kCombined entries plus a terminator.
  li_route_step fwd[kCombined + 1], back[kCombined + 1];
  int n = 0;
  for (const li_route_step* t = kRoutes; t->from_id != 0; ++t) fwd[n++] = *t;
  const int builtin = n;
  // For example, 5 becomes 0xFFFB; every caller id from 1 to 0x7FFF lands at 0x8001 or above.
  auto neg = [](uint16_t id) { return static_cast<uint16_t>(0x10000u - id); };
  auto fail8 = [&] {
    status->code = LI_STATUS_NO_CONVERSION;
    return done(0);
  };
  if (b == 0 || b >= 0x8000) return fail8();
  for (int i = 0; caller_routes != nullptr && caller_routes[i].from_id != 0; ++i) {
    // A caller table longer than kMaxTable entries, a caller id outside 1 to 0x7FFF, or a full
    // combined table fails the whole call.
    const li_route_step& c = caller_routes[i];
    if (i >= kMaxTable || n >= kCombined || c.from_id >= 0x8000 || c.to_id == 0 || c.to_id >= 0x8000)
      return fail8();
    if ((c.cost & 0xFF) >= LIG_NO_EDGE) continue;  // no edge
    fwd[n++] = li_route_step{neg(c.from_id), neg(c.to_id), c.converter, c.cost};
  }
  // Bridges between an id known to both tables and its negated twin.
  uint16_t nodes[LIG_MAX_NODES];
  const int32_t builtin_nodes = ligful(kRoutes, nodes);
  const int caller_end = n;
  // For each caller id that also occurs in kRoutes, one cost-0, converter-0 step is added from its
  // negated twin to the id. The check for an existing bridge stops an id that is met twice from
  // adding a second one.
  for (int i = builtin; i < caller_end; ++i)
    for (uint16_t id : {neg(fwd[i].from_id), neg(fwd[i].to_id)}) {
      if (ligu2l(id, nodes, builtin_nodes) < 0) continue;
      bool have = false;
      for (int k = caller_end; k < n; ++k) have |= fwd[k].to_id == id;
      if (have) continue;
      if (n >= kCombined) return fail8();
      fwd[n++] = li_route_step{neg(id), id, 0, 0};
    }
  fwd[n] = li_route_step{0, 0, 0, 0};
  // back is the same graph with only the bridges turned around, so from the built-in side it leads
  // into the caller's ids; the caller's own steps keep their direction in both graphs.
  for (int i = 0; i <= n; ++i) back[i] = fwd[i];
  for (int i = caller_end; i < n; ++i) std::swap(back[i].from_id, back[i].to_id);
  // More than LIG_MAX_NODES ids cannot be searched.
  uint16_t all[LIG_MAX_NODES + 1];
  int32_t count = 0;
  // ligsrg sees only the first LIG_MAX_NODES ids, so a larger graph fails here instead of losing
  // nodes inside the search.
  for (int i = 0; i < n && count <= LIG_MAX_NODES; ++i)
    for (uint16_t id : {fwd[i].from_id, fwd[i].to_id})
      if (ligu2l(id, all, count) < 0 && count <= LIG_MAX_NODES) all[count++] = id;
  if (count > LIG_MAX_NODES) return fail8();

  li_route_step path[LIG_MAX_STEPS + 1];
  li_status local;
  std::memset(&local, 0, sizeof local);
  // Only bridges join the two sides, so the first step from the caller side into the built-in side
  // marks where the route enters. Only the built-in rest of the route, from in_id to a, is cached.
  int32_t k = ligsrg(fwd, neg(b), a, path, &local);
  if (k == 0) return fail8();
  int cross = -1;
  for (int i = 0; i < k && cross < 0; ++i)
    if (path[i].from_id >= 0x8000 && path[i].to_id < 0x8000) cross = i;
  if (cross >= 0) {
    in_id = path[cross].to_id;
    store_slot(&status->route_fwd, in_id, a, path + cross + 1, k - cross - 1);
  } else {
    in_id = path[0].from_id >= 0x8000 ? a : b;
    store_slot(&status->route_fwd, in_id, a, path, 0);
  }
  // The reverse route runs from a into the caller side through back. The part before its first
  // crossing, from a to out_id, goes to route_back.
  k = ligsrg(back, a, neg(b), path, &local);
  if (k == 0) return fail8();
  cross = -1;
  for (int i = 0; i < k && cross < 0; ++i)
    if (path[i].from_id < 0x8000 && path[i].to_id >= 0x8000) cross = i;
  if (cross >= 0) {
    out_id = path[cross].from_id;
    store_slot(&status->route_back, a, out_id, path, cross);
  } else {
    out_id = path[0].from_id >= 0x8000 ? a : b;
    store_slot(&status->route_back, a, out_id, path, 0);
  }
  return done(1);
}

}  // extern "C"
