#pragma once
// Row-major two- and three-dimensional arrays for terrain maps. Element (row, column) of a map read
// at (xBase, yBase) is the sample at x = xBase + column, y = yBase + row. Indexes outside the array
// are a caller's bug (an assertion); the terrain's own reads check their regions.

#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int rows, int cols, T fill = T{})
        : rows_(rows > 0 ? rows : 0), cols_(cols > 0 ? cols : 0), data_(size_t(rows_) * size_t(cols_), fill) {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool empty() const { return data_.empty(); }
    T& operator()(int row, int col) { return data_[index(row, col)]; }
    const T& operator()(int row, int col) const { return data_[index(row, col)]; }
    // Row-major: (row, col) at row * cols + col.
    const std::vector<T>& data() const { return data_; }
    std::vector<T>& data() { return data_; }
    bool operator==(const Array2D&) const = default;

private:
    size_t index(int row, int col) const {
        assert(row >= 0 && row < rows_ && col >= 0 && col < cols_ && "array index outside the array");
        return size_t(row) * size_t(cols_) + size_t(col);
    }
    int rows_ = 0, cols_ = 0;
    std::vector<T> data_;
};

template <class T>
class Array3D {
public:
    Array3D() = default;
    Array3D(int rows, int cols, int layers, T fill = T{})
        : rows_(rows > 0 ? rows : 0),
          cols_(cols > 0 ? cols : 0),
          layers_(layers > 0 ? layers : 0),
          data_(size_t(rows_) * size_t(cols_) * size_t(layers_), fill) {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int layers() const { return layers_; }
    bool empty() const { return data_.empty(); }
    T& operator()(int row, int col, int layer) { return data_[index(row, col, layer)]; }
    const T& operator()(int row, int col, int layer) const { return data_[index(row, col, layer)]; }
    const std::vector<T>& data() const { return data_; }
    bool operator==(const Array3D&) const = default;

private:
    size_t index(int row, int col, int layer) const {
        assert(row >= 0 && row < rows_ && col >= 0 && col < cols_ && layer >= 0 && layer < layers_ &&
               "array index outside the array");
        return (size_t(row) * size_t(cols_) + size_t(col)) * size_t(layers_) + size_t(layer);
    }
    int rows_ = 0, cols_ = 0, layers_ = 0;
    std::vector<T> data_;
};

}  // namespace engine
