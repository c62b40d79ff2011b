// Reference-counted dynamic arrays. Assignment shares the elements (the
// count of owners goes up, atomically); a copy is always explicit (Copy).
// An empty array and a missing array are the same thing: length 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>

template <typename T>
class TDynArray {
public:
    TDynArray() = default;

    // `length` value-initialised elements (zeros for numbers).
    explicit TDynArray(int32_t length) { Allocate(length); }

    TDynArray(std::initializer_list<T> items)
    {
        Allocate(static_cast<int32_t>(items.size()));
        std::copy(items.begin(), items.end(), items_.get());
    }

    // A new array holding a copy of `count` elements from `first`.
    static TDynArray FromRange(const T* first, int32_t count)
    {
        TDynArray result(count);
        if (count > 0)
            std::copy(first, first + count, result.items_.get());
        return result;
    }

    // An array over `count` elements at `first` that the caller owns: it
    // frees nothing and is valid as long as that memory is. For reading
    // the caller's memory where an array is asked for.
    static TDynArray View(T* first, int32_t count)
    {
        TDynArray view;
        if (count > 0) {
            view.items_ = std::shared_ptr<T[]>(first, [](T*) {});
            view.length_ = count;
        }
        return view;
    }

    int32_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }

    // Elements are shared by every owner: writing through one is seen by all.
    T* Data() const { return items_.get(); }
    T& operator[](int32_t index) const { return items_[index]; }
    T* begin() const { return items_.get(); }
    T* end() const { return items_.get() + length_; }

    // A new array of the same elements, owned by nobody else.
    TDynArray Copy() const { return FromRange(Data(), length_); }

    // Resizes into a new array of its own: the first elements are kept, new
    // ones are value-initialised, and other owners keep the old array.
    void SetLength(int32_t length)
    {
        if (length == length_ && items_.use_count() == 1)
            return;
        TDynArray resized(length);
        std::copy(Data(), Data() + std::min(length, length_), resized.items_.get());
        *this = std::move(resized);
    }

    // How many owners share the elements (0 for an empty array).
    int32_t RefCount() const { return static_cast<int32_t>(items_.use_count()); }
    bool SameArray(const TDynArray& other) const { return items_ == other.items_; }

private:
    void Allocate(int32_t length)
    {
        if (length < 0)
            throw std::bad_array_new_length();
        length_ = length;
        if (length > 0)
            items_ = std::make_shared<T[]>(static_cast<size_t>(length));
    }

    std::shared_ptr<T[]> items_;
    int32_t length_ = 0;
};

using TBytes = TDynArray<uint8_t>;
