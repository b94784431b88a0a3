// The general sort engine behind the employee sort and the schedule-line sort: the caller's
// send procedure hands the elements over one by one (release), the engine orders them by the
// caller's less-than test, and the caller's get procedure takes them back in order (take).
//
// Elements are kept once, in the order they were released; the engine sorts a table of slots
// (one 32-bit index per element, in pages of 4096 slots) and swaps slots, never elements, so
// a swap costs the same whatever the element's size. The quicksort is not recursive: it keeps
// a stack of 20 pending ranges, always parks the larger part of a split and goes on with the
// smaller one, so the stack never holds more than log2(65535) = 16 ranges; a range that would
// still find the stack full is finished by insertion sort, which orders it all the same.
//
// Status: 0 success, 1 out of memory (a failed allocation while storing), 2 more elements
// released than the maximum. get runs only after a successful send and sort, so a caller that
// writes its file only from get leaves it untouched on any failure.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace employees {

enum class SortStatus : uint8_t { Success = 0, OutOfMemory = 1, TooManyRecords = 2 };

template <class Element>
class SortEngine {
public:
    using Less = std::function<bool(const Element&, const Element&)>;
    using Procedure = std::function<void(SortEngine&)>;

    static constexpr std::size_t kSlotsPerPage = 4096;
    static constexpr int kStackDepth = 20;

    // maxElements 0 means 65535, as a 16-bit maximum of 0 did.
    SortStatus sort(uint16_t maxElements, const Procedure& send, Less less, const Procedure& get) {
        status_ = SortStatus::Success;
        max_ = maxElements == 0 ? 65535u : maxElements;
        less_ = std::move(less);
        elements_.clear();
        pages_.clear();
        count_ = 0;
        readIndex_ = 0;
        comparisons_ = 0;
        try {
            pages_.reserve((max_ + kSlotsPerPage - 1) / kSlotsPerPage);
        } catch (const std::bad_alloc&) {
            status_ = SortStatus::OutOfMemory;
        }
        if (status_ == SortStatus::Success && send) send(*this);
        if (status_ == SortStatus::Success && count_ > 1) quicksort(0, static_cast<int32_t>(count_) - 1);
        if (status_ == SortStatus::Success && get) get(*this);
        const SortStatus result = status_;
        elements_.clear();
        elements_.shrink_to_fit();
        pages_.clear();
        less_ = nullptr;
        return result;
    }

    // Inside send: stores one element; false when the engine refused it (too many, or no memory).
    bool release(const Element& element) {
        if (status_ != SortStatus::Success) return false;
        if (count_ >= max_) {
            status_ = SortStatus::TooManyRecords;
            return false;
        }
        try {
            if (count_ % kSlotsPerPage == 0) pages_.push_back(std::make_unique<Page>());
            elements_.push_back(element);
        } catch (const std::bad_alloc&) {
            status_ = SortStatus::OutOfMemory;
            return false;
        }
        slot(count_) = static_cast<uint32_t>(count_);
        ++count_;
        return true;
    }

    // Inside get: the next element in sorted order; false when none is left.
    bool take(Element& element) {
        if (readIndex_ >= count_) return false;
        element = elements_[slot(readIndex_++)];
        return true;
    }

    // How many less-than tests the last sort made (for the tests).
    uint64_t comparisons() const { return comparisons_; }

private:
    using Page = std::array<uint32_t, kSlotsPerPage>;
    struct Range {
        int32_t low, high;
    };

    uint32_t& slot(std::size_t position) { return (*pages_[position / kSlotsPerPage])[position % kSlotsPerPage]; }
    const Element& at(int32_t position) { return elements_[slot(static_cast<std::size_t>(position))]; }
    bool less(const Element& a, const Element& b) {
        ++comparisons_;
        return less_(a, b);
    }

    // The bounds on the two scans never stop a scan that a strict less-than test would not
    // stop there too; they keep a faulty test from reading outside the range.
    void quicksort(int32_t low, int32_t high) {
        std::array<Range, kStackDepth> stack{};
        int depth = 0;
        stack[depth++] = {low, high};
        std::minstd_rand random(0x5EED);
        while (depth > 0) {
            auto [l, r] = stack[--depth];
            do {
                std::uniform_int_distribution<int32_t> pick(0, r - l - 1 < 0 ? 0 : r - l - 1);
                const Element pivot = at(l + pick(random));
                int32_t i = l, j = r;
                do {
                    while (i < r && less(at(i), pivot)) ++i;
                    while (j > l && less(pivot, at(j))) --j;
                    if (i <= j) {
                        if (i != j) std::swap(slot(static_cast<std::size_t>(i)), slot(static_cast<std::size_t>(j)));
                        ++i;
                        if (j > 0) --j;
                    }
                } while (i <= j);
                if (j - l < r - i) {
                    if (i < r) park(stack, depth, i, r);
                    r = j;
                } else {
                    if (l < j) park(stack, depth, l, j);
                    l = i;
                }
            } while (l < r);
        }
    }

    void park(std::array<Range, kStackDepth>& stack, int& depth, int32_t low, int32_t high) {
        if (depth < kStackDepth) {
            stack[depth++] = {low, high};
            return;
        }
        insertionSort(low, high);
    }

    void insertionSort(int32_t low, int32_t high) {
        for (int32_t i = low + 1; i <= high; ++i)
            for (int32_t j = i; j > low && less(at(j), at(j - 1)); --j)
                std::swap(slot(static_cast<std::size_t>(j)), slot(static_cast<std::size_t>(j - 1)));
    }

    SortStatus status_ = SortStatus::Success;
    std::size_t max_ = 0;
    Less less_;
    std::deque<Element> elements_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::size_t count_ = 0;
    std::size_t readIndex_ = 0;
    uint64_t comparisons_ = 0;
};

}  // namespace employees
