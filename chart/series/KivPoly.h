// Least-squares polynomial fitting: the normal equations solved by Gaussian elimination with
// partial pivoting, in extended precision.
#pragma once

#include <vector>

// A 1-based vector of extended-precision values (element 1 is the first).
using TVector = std::vector<long double>;

long double GetVectorValue(const TVector& vector, int index);
// Grows the vector to index elements when it is shorter.
void SetVectorValue(TVector& vector, int index, long double value);

// Fits terms coefficients (constant first) to numPoints points X[1..n], Y[1..n] into answer.
// ChartException "Cannot process fitting" when the normal matrix is singular (fewer distinct
// X values than terms, for instance).
void PolyFitting(int numPoints, int terms, const TVector& X, const TVector& Y, TVector& answer);
// answer[1] + answer[2] x + ... + answer[terms] x^(terms - 1).
long double CalcFitting(int terms, const TVector& answer, long double x);
