#pragma once
// A gauge's element tree: every element the first child of the one before, in the order
// the gauge lists its parts, so a chain step (as hide_element counts from the background)
// is a place in that list. The chain is built by the compiler: the module's reset
// remembers the flags it finds at init, and a chain linked by a dynamic initialiser
// could be missed.
//
//   struct parts {
//     abi::element_static_image face = static_image(bitmap::x_face, 0, 0);
//     abi::element_icon lamps[2] = {...};
//   };
//   element_chain<parts, &parts::face, &parts::lamps> chain;
//   constexpr u8 lamp_step = decltype(chain)::step<&parts::lamps>(1);
#include <array>
#include <cstddef>
#include <type_traits>

#include "module/abi.h"
#include "module/helpers.h"

namespace cv {

// The steps of one chain resolved to their elements: showing or hiding an element is one
// store, wherever it lies in the chain.
struct chain_view {
  abi::element_header* const* steps;
  u32 count;
  // The element at `step`, or null past the end, as hide_element returns.
  abi::element_header* at(u32 step) const { return step < count ? steps[step] : nullptr; }
};

inline abi::element_header* hide_element(const chain_view& chain, u32 step, u32 bits) {
  abi::element_header* e = chain.at(step);
  if (e != nullptr) e->image_flags |= bits;
  return e;
}
inline abi::element_header* show_element(const chain_view& chain, u32 step, u32 bits) {
  abi::element_header* e = chain.at(step);
  if (e != nullptr) e->image_flags &= ~bits;
  return e;
}
inline abi::element_header* set_element_shown(const chain_view& chain, u32 step, bool shown) {
  return shown ? show_element(chain, step, element_hidden_flag) : hide_element(chain, step, element_hidden_flag);
}

namespace chain_detail {
template <class T>
struct extent {
  static constexpr u32 value = 1;
};
template <class T, std::size_t N>
struct extent<T[N]> {
  static constexpr u32 value = static_cast<u32>(N) * extent<T>::value;
};
template <class T, std::size_t N>
struct extent<std::array<T, N>> {
  static constexpr u32 value = static_cast<u32>(N) * extent<T>::value;
};
template <auto Member>
struct member;
template <class Parts, class T, T Parts::*Member>
struct member<Member> {
  using type = T;
  static constexpr u32 count = extent<T>::value;
};
template <auto A, auto B>
consteval bool same_member() {
  if constexpr (std::is_same_v<decltype(A), decltype(B)>) {
    return A == B;
  } else {
    return false;
  }
}
}  // namespace chain_detail

// Parts: the gauge's elements; Members: the parts in chain order, each an element or an
// array of them. A gauge whose elements come from a table of rows lists no members: its
// Parts gives `size` and `in_order(steps)`, the element of each step.
template <class Parts, auto... Members>
struct element_chain : Parts {
  static constexpr u32 size = [] {
    if constexpr (sizeof...(Members) == 0) {
      return Parts::size;
    } else {
      return (chain_detail::member<Members>::count + ...);
    }
  }();
  static_assert(size > 0 && size <= 255, "a chain step is a byte");

  abi::element_header* next[size][2]{};
  abi::element_header* list[2]{};
  abi::element_header* steps[size]{};

  // consteval: a chain that is not built at compile time does not compile.
  consteval element_chain() : Parts{} {
    if constexpr (sizeof...(Members) == 0) {
      this->in_order(steps);
    } else {
      u32 at = 0;
      (collect(this->*Members, at), ...);
    }
    for (u32 i = 0; i < size; ++i) {
      // A step without element fails here too: reading through a null pointer is not a
      // constant expression (and gcc cannot fold a global's address against null when the
      // sanitizers keep null checks). An array declared longer than its initialisers leaves
      // blank elements behind.
      if (steps[i]->resource_id == 0) throw "an element of the chain has no picture";
      next[i][0] = i + 1 < size ? steps[i + 1] : nullptr;
      steps[i]->next_element = i + 1 < size ? next[i] : nullptr;
    }
    list[0] = steps[0];
  }
  element_chain(const element_chain&) = delete;
  element_chain& operator=(const element_chain&) = delete;

  // The chain step of a part, or of element `index` of an array part (row by row).
  template <auto Member>
  static consteval u8 step(u32 index = 0) {
    u32 base = 0;
    bool found = false;
    ((found                                          ? void()
      : chain_detail::same_member<Member, Members>() ? void(found = true)
                                                     : void(base += chain_detail::member<Members>::count)),
     ...);
    if (!found) throw "not a part of this chain";
    if (index >= chain_detail::member<Member>::count) throw "past the end of the part";
    return static_cast<u8>(base + index);
  }

  chain_view view() const { return {steps, size}; }
  operator chain_view() const { return view(); }  // NOLINT: a chain is its own view

 private:
  template <class T>
  constexpr void collect(T& part, u32& at) {
    steps[at++] = &part.header;
  }
  template <class T, std::size_t N>
  constexpr void collect(T (&elements)[N], u32& at) {
    for (T& e : elements) collect(e, at);
  }
  template <class T, std::size_t N>
  constexpr void collect(std::array<T, N>& elements, u32& at) {
    for (T& e : elements) collect(e, at);
  }
};

}  // namespace cv
