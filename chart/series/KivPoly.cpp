#include "KivPoly.h"

#include <cmath>
#include <utility>

#include "KiEngineSeries.h"
#include "KivProCo.h"

long double GetVectorValue(const TVector& vector, int index) {
  return vector.at(size_t(index - 1));
}

void SetVectorValue(TVector& vector, int index, long double value) {
  if (vector.size() < size_t(index)) vector.resize(size_t(index), 0.0L);
  vector[size_t(index - 1)] = value;
}

namespace {

constexpr long double kSingular = 1e-15L;

// Solves m a = r in place; false when a pivot is (nearly) zero.
bool Solve(std::vector<std::vector<long double>>& m, std::vector<long double>& r,
           std::vector<long double>& a) {
  const size_t n = r.size();
  for (size_t col = 0; col + 1 < n; ++col) {
    size_t pivot = col;
    for (size_t row = col + 1; row < n; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    if (pivot != col) {
      std::swap(m[pivot], m[col]);
      std::swap(r[pivot], r[col]);
    }
    if (std::fabs(m[col][col]) < kSingular) return false;
    for (size_t row = col + 1; row < n; ++row) {
      const long double f = m[row][col] / m[col][col];
      if (f == 0) continue;
      for (size_t k = col; k < n; ++k) m[row][k] -= f * m[col][k];
      r[row] -= f * r[col];
    }
  }
  if (std::fabs(m[n - 1][n - 1]) < kSingular) return false;
  a.assign(n, 0.0L);
  for (size_t i = n; i-- > 0;) {
    long double s = r[i];
    for (size_t k = i + 1; k < n; ++k) s -= m[i][k] * a[k];
    a[i] = s / m[i][i];
  }
  return true;
}

}  // namespace

void PolyFitting(int numPoints, int terms, const TVector& X, const TVector& Y, TVector& answer) {
  const size_t t = size_t(std::max(terms, 1));
  std::vector<std::vector<long double>> m(t, std::vector<long double>(t, 0.0L));
  std::vector<long double> r(t, 0.0L), basis(t);
  for (int i = 1; i <= numPoints; ++i) {
    const long double x = GetVectorValue(X, i);
    basis[0] = 1;
    for (size_t k = 1; k < t; ++k) basis[k] = basis[k - 1] * x;
    const long double y = GetVectorValue(Y, i);
    for (size_t j = 0; j < t; ++j) {
      for (size_t k = 0; k < t; ++k) m[j][k] += basis[j] * basis[k];
      r[j] += basis[j] * y;
    }
  }
  std::vector<long double> a;
  if (!Solve(m, r, a)) throw ChartException(KivMsg_FittingError);
  answer.assign(a.begin(), a.end());
}

long double CalcFitting(int terms, const TVector& answer, long double x) {
  long double result = 0, power = 1;
  for (int k = 1; k <= terms; ++k) {
    result += GetVectorValue(answer, k) * power;
    power *= x;
  }
  return result;
}
