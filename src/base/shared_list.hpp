#pragma once
// SharedList<T>: a list whose copies share their elements. Copying the list
// copies one pointer per element, never an element; an element once in a list
// is never changed, so no copy sees another's change. Reads as a list of
// `const T&` (iteration, index, front, back); written as a JSON array, like
// std::vector<T>. Used for trees that are answered often and change in a few
// places: an unchanged subtree is shared by every copy of the tree.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace vorin {

template <class T>
class SharedList {
  using Slots = std::vector<std::shared_ptr<const T>>;

 public:
  using value_type = T;
  using size_type = std::size_t;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    explicit const_iterator(typename Slots::const_iterator at) : at_(at) {}

    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() { ++at_; return *this; }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() { --at_; return *this; }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
    const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

   private:
    typename Slots::const_iterator at_;
  };
  using iterator = const_iterator;

  SharedList() = default;
  // From owned elements (each moved into a shared slot).
  SharedList(std::vector<T> items) {  // NOLINT: a list of elements reads as one
    slots_.reserve(items.size());
    for (T& item : items) slots_.push_back(std::make_shared<const T>(std::move(item)));
  }
  SharedList(std::initializer_list<T> items) {
    slots_.reserve(items.size());
    for (const T& item : items) slots_.push_back(std::make_shared<const T>(item));
  }

  size_type size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  const T& operator[](size_type index) const { return *slots_[index]; }
  const T& front() const { return *slots_.front(); }
  const T& back() const { return *slots_.back(); }
  const_iterator begin() const { return const_iterator(slots_.begin()); }
  const_iterator end() const { return const_iterator(slots_.end()); }

  // The element's slot, to place the same element in another list.
  const std::shared_ptr<const T>& shared(size_type index) const { return slots_[index]; }

  void reserve(size_type count) { slots_.reserve(count); }
  void clear() { slots_.clear(); }
  void push_back(T item) { slots_.push_back(std::make_shared<const T>(std::move(item))); }
  // A shared element; an empty pointer is not taken.
  void push_back(std::shared_ptr<const T> item) {
    if (item) slots_.push_back(std::move(item));
  }

  // Elements equal in order (a shared element equals itself without a look).
  friend bool operator==(const SharedList& a, const SharedList& b) {
    if (a.slots_.size() != b.slots_.size()) return false;
    for (size_type i = 0; i < a.slots_.size(); ++i) {
      if (a.slots_[i] != b.slots_[i] && !(*a.slots_[i] == *b.slots_[i])) return false;
    }
    return true;
  }

 private:
  Slots slots_;
};

}  // namespace vorin
