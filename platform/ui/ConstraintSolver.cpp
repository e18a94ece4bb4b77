/*
 * Solves linear layout equations and inequalities with an incremental, Cassowary-style simplex
 * tableau. rows_ maps each basic symbol to a Row meaning basic = constant + the sum of coefficient
 * times parametric symbol; columns_ records which basic rows mention each symbol; objective_
 * weighs the error symbols of non-required constraints by their strength. add builds a row, picks
 * a subject or falls back to an artificial variable, then pivots and reoptimises. remove and
 * changeConstant work through the constraint's marker symbol, with changeConstant restoring
 * feasibility by the dual simplex. setRow and takeRow keep columns_ in step as rows enter and
 * leave.
 */
#include "platform/ui/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

namespace {
// Coefficients below this are treated as zero and dropped, which keeps rows sparse and keeps
// rounding residue out of pivot choices.
constexpr double kEpsilon = 1e-8;
bool nearZero(double v) { return std::fabs(v) < kEpsilon; }
}  // namespace

// --- Rows ----------------------------------------------------------------------------------

std::vector<ConstraintSolver::Row::Cell>::iterator ConstraintSolver::Row::at(Symbol s) {
  // Cells stay sorted by symbol, so lookup is a binary search; a missing symbol gives end().
  auto it = std::lower_bound(cells.begin(), cells.end(), s,
                             [](const Cell& cell, Symbol key) { return cell.first < key; });
  return it != cells.end() && it->first == s ? it : cells.end();
}

std::vector<ConstraintSolver::Row::Cell>::const_iterator ConstraintSolver::Row::at(Symbol s) const {
  auto it = std::lower_bound(cells.begin(), cells.end(), s,
                             [](const Cell& cell, Symbol key) { return cell.first < key; });
  return it != cells.end() && it->first == s ? it : cells.end();
}

void ConstraintSolver::Row::insert(Symbol s, double coefficient) {
  auto it = std::lower_bound(cells.begin(), cells.end(), s,
                             [](const Cell& cell, Symbol key) { return cell.first < key; });
  // Adding into an existing cell can cancel it, and the cell is then erased rather than kept at
  // zero.
  if (it != cells.end() && it->first == s) {
    it->second += coefficient;
    if (nearZero(it->second)) cells.erase(it);
  } else if (!nearZero(coefficient)) {
    cells.insert(it, {s, coefficient});
  }
}

void ConstraintSolver::Row::insert(const Row& other, double coefficient) {
  // Adds coefficient times the other row. Example: {1:2, 3:1} plus 0.5 times {3:-2, 4:4} gives
  // {1:2, 4:2}, because symbol 3 cancels to zero.
  constant += other.constant * coefficient;
  // Merge the two sorted cell lists.
  std::vector<Cell> merged;
  merged.reserve(cells.size() + other.cells.size());
  auto a = cells.begin();
  auto b = other.cells.begin();
  while (a != cells.end() || b != other.cells.end()) {
    // Cells found only in this row are copied unchanged, cells only in the other row are scaled,
    // and shared cells are summed.
    if (b == other.cells.end() || (a != cells.end() && a->first < b->first)) {
      merged.push_back(*a++);
    } else if (a == cells.end() || b->first < a->first) {
      double v = b->second * coefficient;
      if (!nearZero(v)) merged.emplace_back(b->first, v);
      ++b;
    } else {
      double v = a->second + b->second * coefficient;
      if (!nearZero(v)) merged.emplace_back(a->first, v);
      ++a;
      ++b;
    }
  }
  cells = std::move(merged);
}

void ConstraintSolver::Row::remove(Symbol s) {
  auto it = at(s);
  if (it != cells.end()) cells.erase(it);
}

void ConstraintSolver::Row::reverseSign() {
  // Used so that a new row's constant is never negative.
  constant = -constant;
  for (auto& cell : cells) cell.second = -cell.second;
}

void ConstraintSolver::Row::solveFor(Symbol s) {
  auto it = at(s);
  // Reads the row as 0 = constant + cells and solves it for s, which must be present. Example: 0 =
  // 4 + 2x + y becomes x = -2 - 0.5y.
  double coefficient = -1.0 / it->second;
  cells.erase(it);
  constant *= coefficient;
  for (auto& cell : cells) cell.second *= coefficient;
}

void ConstraintSolver::Row::solveFor(Symbol lhs, Symbol rhs) {
  // The row currently defines lhs. Moving lhs into the row with coefficient -1 and then solving
  // for rhs swaps which of the two is basic.
  insert(lhs, -1.0);
  solveFor(rhs);
}

double ConstraintSolver::Row::coefficientFor(Symbol s) const {
  auto it = at(s);
  return it == cells.end() ? 0.0 : it->second;
}

void ConstraintSolver::Row::substitute(Symbol s, const Row& row) {
  auto it = at(s);
  if (it == cells.end()) return;
  // Replaces s with the expression in row; substituting x = 3 + y into 2x + z gives 6 + 2y + z.
  double coefficient = it->second;
  cells.erase(it);
  insert(row, coefficient);
}

// --- Solver --------------------------------------------------------------------------------

ConstraintSolver::ConstraintSolver() = default;

void ConstraintSolver::setRow(Symbol basic, Row row) {
  // Registers the row in the column of each symbol it mentions, so rowsWith can find it later.
  for (const auto& [s, c] : row.cells) list(s, basic);
  rows_[basic] = std::move(row);
}

ConstraintSolver::Row ConstraintSolver::takeRow(std::map<Symbol, Row>::iterator it) {
  for (const auto& [s, c] : it->second.cells) unlist(s, it->first);
  Row row = std::move(it->second);
  rows_.erase(it);
  return row;
}

void ConstraintSolver::list(Symbol s, Symbol basic) {
  auto& column = columns_[s];
  auto it = std::lower_bound(column.begin(), column.end(), basic);
  // Each column is a sorted vector without duplicates.
  if (it == column.end() || *it != basic) column.insert(it, basic);
}

void ConstraintSolver::unlist(Symbol s, Symbol basic) {
  auto& column = columns_[s];
  auto it = std::lower_bound(column.begin(), column.end(), basic);
  if (it != column.end() && *it == basic) column.erase(it);
}

std::vector<ConstraintSolver::Symbol> ConstraintSolver::rowsWith(Symbol s) const {
  // Returns a copy because callers pivot or edit rows while looping over it, and that changes
  // columns_.
  return columns_[s];
}
ConstraintSolver::~ConstraintSolver() = default;

ConstraintSolver::Symbol ConstraintSolver::newSymbol(SymbolType type) {
  types_.push_back(type);
  columns_.emplace_back();
  // A symbol is its index into types_ and columns_; the methods in this file treat 0 as no symbol.
  return static_cast<Symbol>(types_.size() - 1);
}

int ConstraintSolver::newVariable() {
  variableSymbols_.push_back(newSymbol(SymbolType::external));
  // The returned handle is an index into variableSymbols_, not the symbol itself.
  return static_cast<int>(variableSymbols_.size() - 1);
}

ConstraintSolver::Row ConstraintSolver::createRow(const std::vector<Term>& terms, double constant,
                                                  Relation relation, Tag& tag) {
  Row row;
  row.constant = constant;
  for (const Term& t : terms) {
    if (nearZero(t.coefficient)) continue;
    // at() throws for a variable that was never created.
    Symbol s = variableSymbols_.at(static_cast<std::size_t>(t.variable));
    auto basic = rows_.find(s);
    // Basic variables are replaced by their rows so the new row mentions only parametric symbols.
    if (basic != rows_.end())
      row.insert(basic->second, t.coefficient);
    else
      row.insert(s, t.coefficient);
  }
  if (relation != Relation::equal) {
    // The constraint reads terms + constant (relation) 0. For <= a non-negative slack is added,
    // and for >= one is subtracted.
    double coefficient = relation == Relation::lessOrEqual ? 1.0 : -1.0;
    Symbol slack = newSymbol(SymbolType::slack);
    tag.marker = slack;
    tag.markerCoefficient = coefficient;
    row.insert(slack, coefficient);
    // A non-required inequality also gets an error symbol of the opposite sign, costed at its
    // strength in the objective.
    if (!tag.required) {
      Symbol error = newSymbol(SymbolType::error);
      tag.other = error;
      row.insert(error, -coefficient);
      objective_.insert(error, tag.strength);
    }
  } else if (!tag.required) {
    // A non-required equality gets two error symbols, one for each direction of violation, both
    // costed at its strength.
    Symbol plus = newSymbol(SymbolType::error);
    Symbol minus = newSymbol(SymbolType::error);
    tag.marker = plus;
    tag.markerCoefficient = -1.0;
    tag.other = minus;
    row.insert(plus, -1.0);
    row.insert(minus, 1.0);
    objective_.insert(plus, tag.strength);
    objective_.insert(minus, tag.strength);
  } else {
    // A required equality gets a dummy symbol. enteringSymbol and dualEnteringSymbol never pick a
    // dummy, so it serves only to mark the constraint.
    Symbol dummy = newSymbol(SymbolType::dummy);
    tag.marker = dummy;
    tag.markerCoefficient = 1.0;
    row.insert(dummy, 1.0);
  }
  if (row.constant < 0) row.reverseSign();
  return row;
}

ConstraintSolver::Symbol ConstraintSolver::chooseSubject(const Row& row, const Tag& tag) const {
  // An external symbol is unrestricted, so it can be made basic whatever its sign.
  for (const auto& [s, c] : row.cells)
    if (typeOf(s) == SymbolType::external) return s;
  auto pivotable = [&](Symbol s) {
    // Otherwise the subject is a slack or error with a negative coefficient. Because the constant
    // is non-negative, solving for that symbol gives it a non-negative value.
    return s && (typeOf(s) == SymbolType::slack || typeOf(s) == SymbolType::error) &&
           row.coefficientFor(s) < 0;
  };
  if (pivotable(tag.marker)) return tag.marker;
  if (pivotable(tag.other)) return tag.other;
  return 0;
}

bool ConstraintSolver::allDummies(const Row& row) const {
  for (const auto& [s, c] : row.cells)
    if (typeOf(s) != SymbolType::dummy) return false;
  return true;
}

std::optional<ConstraintSolver::ConstraintId> ConstraintSolver::add(const std::vector<Term>& terms,
                                                                    double constant,
                                                                    Relation relation,
                                                                    bool required,
                                                                    double strength) {
  Tag tag;
  tag.required = required;
  // Required constraints carry no objective weight.
  tag.strength = required ? 0 : strength;
  tag.constant = constant;
  Row row = createRow(terms, constant, relation, tag);
  Symbol subject = chooseSubject(row, tag);
  // A row left with only dummies is already fixed by the other rows. With a zero constant it is
  // redundant and its marker becomes basic; otherwise it contradicts them and is rejected.
  if (!subject && allDummies(row)) {
    if (!nearZero(row.constant)) {
      // Takes back the error costs that createRow already added to the objective.
      removeConstraintEffects(tag);
      return std::nullopt;
    }
    subject = tag.marker;
  }
  ConstraintId id = nextId_++;
  constraints_[id] = tag;
  if (!subject) {
    if (!addWithArtificialVariable(row)) {
      // Take it out again: the tableau still holds it (with a dummy marker that cannot move).
      remove(id);
      return std::nullopt;
    }
  } else {
    row.solveFor(subject);
    substitute(subject, row);
    setRow(subject, std::move(row));
  }
  // Reoptimises after every add that succeeds.
  optimize(objective_);
  return id;
}

bool ConstraintSolver::addWithArtificialVariable(Row row) {
  // Phase one: a fresh slack-typed symbol is made basic for the row, and a copy of the row is
  // minimised. The constraint can be met only if that copy's constant reaches zero.
  Symbol art = newSymbol(SymbolType::slack);
  setRow(art, row);
  Row artificial = row;
  // While the pointer is set, substitute keeps this local copy current through pivots; it is
  // cleared before the copy goes out of scope.
  artificial_ = &artificial;
  optimize(artificial);
  artificial_ = nullptr;
  bool success = nearZero(artificial.constant);
  auto it = rows_.find(art);
  if (it != rows_.end()) {
    Row r = takeRow(it);
    // An empty row leaves nothing to pivot. Otherwise art is swapped out for a slack or error
    // symbol so that it can be dropped.
    if (r.cells.empty()) return success;
    Symbol entering = anyPivotableSymbol(r);
    if (!entering) return false;
    r.solveFor(art, entering);
    substitute(entering, r);
    setRow(entering, std::move(r));
  }
  // Strips every remaining reference to art from the tableau and the objective.
  for (Symbol basic : rowsWith(art)) editRow(basic, [&](Row& r) { r.remove(art); });
  objective_.remove(art);
  return success;
}

void ConstraintSolver::substitute(Symbol s, const Row& row) {
  for (Symbol basic : rowsWith(s)) {
    Row& r = editRow(basic, [&](Row& edited) { edited.substitute(s, row); });
    // A restricted basic whose value turns negative is queued for dualOptimize.
    if (isRestricted(basic) && r.constant < 0) infeasible_.push_back(basic);
  }
  objective_.substitute(s, row);
  if (artificial_) artificial_->substitute(s, row);
}

bool ConstraintSolver::optimize(Row& objective) {
  // The guard caps the loop at 100000 pivots and then reports failure.
  for (int guard = 0; guard < 100000; ++guard) {
    // Primal simplex: the first non-dummy symbol with a negative objective coefficient enters,
    // since raising it lowers the cost. The loop stops when no such symbol is left.
    Symbol entering = enteringSymbol(objective);
    if (!entering) return true;
    auto leaving = leavingRow(entering);
    if (leaving == rows_.end()) return false;  // unbounded: cannot happen with our objectives
    pivot(leaving, entering);
  }
  return false;
}

bool ConstraintSolver::dualOptimize() {
  while (!infeasible_.empty()) {
    Symbol leaving = infeasible_.back();
    infeasible_.pop_back();
    auto it = rows_.find(leaving);
    // Queued entries can be stale after later pivots, so rows that are no longer basic or no
    // longer negative are skipped.
    if (it == rows_.end() || nearZero(it->second.constant) || it->second.constant >= 0) continue;
    Symbol entering = dualEnteringSymbol(it->second);
    if (!entering) {
      // No symbol can repair this row, so the rest of the queue is dropped and failure is
      // returned.
      infeasible_.clear();
      return false;
    }
    pivot(it, entering);
  }
  return true;
}

void ConstraintSolver::pivot(std::map<Symbol, Row>::iterator leaving, Symbol entering) {
  Symbol leavingSymbol = leaving->first;
  Row row = takeRow(leaving);
  // The leaving symbol becomes parametric and the entering symbol takes its place as basic.
  row.solveFor(leavingSymbol, entering);
  substitute(entering, row);
  setRow(entering, std::move(row));
}

ConstraintSolver::Symbol ConstraintSolver::enteringSymbol(const Row& objective) const {
  for (const auto& [s, c] : objective.cells)
    if (typeOf(s) != SymbolType::dummy && c < 0) return s;
  return 0;
}

ConstraintSolver::Symbol ConstraintSolver::dualEnteringSymbol(const Row& row) const {
  Symbol entering = 0;
  double ratio = std::numeric_limits<double>::max();
  for (const auto& [s, c] : row.cells) {
    if (c > 0 && typeOf(s) != SymbolType::dummy) {
      // The ratio test over positive coefficients keeps the objective coefficients non-negative
      // while the negative row is repaired.
      double r = objective_.coefficientFor(s) / c;
      if (r < ratio) {
        ratio = r;
        entering = s;
      }
    }
  }
  return entering;
}

ConstraintSolver::Symbol ConstraintSolver::anyPivotableSymbol(const Row& row) const {
  for (const auto& [s, c] : row.cells)
    if (typeOf(s) == SymbolType::slack || typeOf(s) == SymbolType::error) return s;
  return 0;
}

std::map<ConstraintSolver::Symbol, ConstraintSolver::Row>::iterator ConstraintSolver::leavingRow(
    Symbol entering) {
  // Minimum-ratio test over restricted rows where the entering symbol has a negative coefficient,
  // so no restricted basic is driven below zero.
  double ratio = std::numeric_limits<double>::max();
  auto found = rows_.end();
  for (Symbol basic : rowsWith(entering)) {
    auto it = rows_.find(basic);
    if (!isRestricted(it->first)) continue;
    double c = it->second.coefficientFor(entering);
    if (c < 0) {
      // Example: a constant of 6 and a coefficient of -2 let the entering symbol rise by 3 before
      // that basic reaches zero.
      double r = -it->second.constant / c;
      if (r < ratio) {
        ratio = r;
        found = it;
      }
    }
  }
  return found;
}

std::map<ConstraintSolver::Symbol, ConstraintSolver::Row>::iterator
ConstraintSolver::markerLeavingRow(Symbol marker) {
  // Prefers a restricted row with a negative coefficient and the smallest ratio, then a restricted
  // row with a positive coefficient, then the last unrestricted row seen.
  double r1 = std::numeric_limits<double>::max(), r2 = r1;
  auto first = rows_.end(), second = rows_.end(), third = rows_.end();
  for (Symbol basic : rowsWith(marker)) {
    auto it = rows_.find(basic);
    double c = it->second.coefficientFor(marker);
    if (c == 0) continue;
    if (!isRestricted(it->first)) {
      third = it;
    } else if (c < 0) {
      double r = -it->second.constant / c;
      if (r < r1) {
        r1 = r;
        first = it;
      }
    } else {
      double r = it->second.constant / c;
      if (r < r2) {
        r2 = r;
        second = it;
      }
    }
  }
  if (first != rows_.end()) return first;
  if (second != rows_.end()) return second;
  return third;
}

void ConstraintSolver::removeMarkerEffects(Symbol marker, double strength) {
  auto it = rows_.find(marker);
  // Subtracts the marker's cost. A basic marker is expanded by its row so the objective stays in
  // parametric symbols.
  if (it != rows_.end())
    objective_.insert(it->second, -strength);
  else
    objective_.insert(marker, -strength);
}

void ConstraintSolver::removeConstraintEffects(const Tag& tag) {
  // Only error symbols carry a cost; slacks and dummies have none to take back.
  if (tag.marker && typeOf(tag.marker) == SymbolType::error)
    removeMarkerEffects(tag.marker, tag.strength);
  if (tag.other && typeOf(tag.other) == SymbolType::error)
    removeMarkerEffects(tag.other, tag.strength);
}

void ConstraintSolver::remove(ConstraintId id) {
  auto found = constraints_.find(id);
  if (found == constraints_.end()) return;
  Tag tag = found->second;
  constraints_.erase(found);
  removeConstraintEffects(tag);
  // A basic marker's row is the constraint itself and is simply dropped. Otherwise the marker is
  // pivoted into the basis through markerLeavingRow.
  auto it = rows_.find(tag.marker);
  if (it != rows_.end()) {
    takeRow(it);
  } else {
    auto leaving = markerLeavingRow(tag.marker);
    if (leaving != rows_.end()) {
      Symbol leavingSymbol = leaving->first;
      Row row = takeRow(leaving);
      row.solveFor(leavingSymbol, tag.marker);
      // The solved row is not stored again, which removes the marker's equation from the tableau.
      substitute(tag.marker, row);
    }
  }
  // Stale queue entries are discarded before reoptimising.
  infeasible_.clear();
  optimize(objective_);
}

bool ConstraintSolver::changeConstant(ConstraintId id, double constant) {
  auto found = constraints_.find(id);
  // An unknown id reports failure; an unchanged constant succeeds without any work.
  if (found == constraints_.end()) return false;
  Tag& tag = found->second;
  double delta = constant - tag.constant;
  if (delta == 0) return true;
  tag.constant = constant;
  // The equation is `rest + constant + c * marker = 0`. With the same values of everything
  // else, the new constant is met by marker' = marker - delta / c: rewrite the tableau in terms
  // of marker' (marker = marker' + delta / c) and let the dual simplex restore feasibility.
  double shift = delta / tag.markerCoefficient;
  auto own = rows_.find(tag.marker);
  if (own != rows_.end()) {
    own->second.constant -= shift;
    // A basic dummy belongs to a redundant required equality. The change stays consistent only if
    // that row's constant is back at zero.
    if (typeOf(tag.marker) == SymbolType::dummy) return nearZero(own->second.constant);
    if (own->second.constant < 0) infeasible_.push_back(tag.marker);
  } else {
    for (Symbol basic : rowsWith(tag.marker)) {
      Row& row = rows_.at(basic);
      double c = row.coefficientFor(tag.marker);
      if (c == 0) continue;
      // Example: x <= 10, passed as x - 10 <= 0, is stored as x = 10 - s. Changing the constant to
      // -20 gives delta -10 and shift -10, so x's row becomes x = 20 - s.
      row.constant += c * shift;
      if (isRestricted(basic) && row.constant < 0) infeasible_.push_back(basic);
    }
  }
  return dualOptimize();
}

double ConstraintSolver::value(int variable) const {
  Symbol s = variableSymbols_.at(static_cast<std::size_t>(variable));
  auto it = rows_.find(s);
  // A variable that is not basic sits at zero.
  return it == rows_.end() ? 0.0 : it->second.constant;
}

bool ConstraintSolver::canIncrease(Symbol s) const {
  for (Symbol basic : rowsWith(s)) {
    if (!isRestricted(basic)) continue;
    const Row& row = rows_.at(basic);
    // A restricted basic already at zero that falls as s rises blocks any increase of s.
    if (row.coefficientFor(s) < 0 && row.constant < kEpsilon) return false;
  }
  return true;
}

bool ConstraintSolver::isAmbiguous(int variable) const {
  Symbol s = variableSymbols_.at(static_cast<std::size_t>(variable));
  auto it = rows_.find(s);
  if (it == rows_.end()) return true;  // a free parameter
  // A basic variable is also ambiguous when its row depends on another external variable, or on a
  // slack or error that costs nothing and can still rise.
  for (const auto& [sym, c] : it->second.cells) {
    switch (typeOf(sym)) {
      case SymbolType::external:
        return true;
      case SymbolType::slack:
      case SymbolType::error:
        // Moving this symbol costs nothing and it can move: another optimum exists.
        if (nearZero(objective_.coefficientFor(sym)) && canIncrease(sym)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace platform::ui
