#pragma once
// An incremental simplex solver for linear equalities and inequalities with strengths, in the
// Cassowary style: required constraints must hold; the weighted sum of the errors of the
// others is minimised. Constraints are added and removed one at a time, and the constant of a
// constraint can change without rebuilding: the tableau is corrected and re-optimised with the
// dual simplex.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui {

class ConstraintSolver {
 public:
  enum class Relation { lessOrEqual, equal, greaterOrEqual };
  struct Term {
    int variable;
    double coefficient;
  };
  using ConstraintId = std::uint64_t;

  ConstraintSolver();
  ~ConstraintSolver();

  int newVariable();
  // Adds `sum(terms) + constant (relation) 0`. Required constraints that cannot hold together
  // with those already in are refused (nothing changes) and nullopt is returned.
  std::optional<ConstraintId> add(const std::vector<Term>& terms, double constant,
                                  Relation relation, bool required, double strength);
  void remove(ConstraintId id);
  // Changes the constant of a constraint in place. Returns false when a required constraint
  // can then no longer hold (the solver is then left unusable: rebuild it).
  bool changeConstant(ConstraintId id, double constant);
  bool contains(ConstraintId id) const { return constraints_.count(id) != 0; }

  double value(int variable) const;
  // Whether the variable could take other values without changing how well the constraints
  // are met (too few constraints fix it).
  bool isAmbiguous(int variable) const;
  std::size_t constraintCount() const { return constraints_.size(); }

 private:
  enum class SymbolType : std::uint8_t { invalid, external, slack, error, dummy };
  using Symbol = std::uint32_t;  // 0 = invalid
  // A row: constant + sum of coefficient * symbol, the cells kept sorted by symbol (rows are
  // short, so a flat vector beats a tree).
  struct Row {
    using Cell = std::pair<Symbol, double>;
    double constant = 0;
    std::vector<Cell> cells;
    void add(double value) { constant += value; }
    void insert(Symbol s, double coefficient);
    void insert(const Row& other, double coefficient);
    void remove(Symbol s);
    void reverseSign();
    void solveFor(Symbol s);
    void solveFor(Symbol lhs, Symbol rhs);
    double coefficientFor(Symbol s) const;
    void substitute(Symbol s, const Row& row);

   private:
    std::vector<Cell>::iterator at(Symbol s);
    std::vector<Cell>::const_iterator at(Symbol s) const;
  };
  struct Tag {
    Symbol marker = 0;
    Symbol other = 0;
    double markerCoefficient = 1;  // of the marker in the original equation
    double constant = 0;
    double strength = 0;
    bool required = true;
  };

  Symbol newSymbol(SymbolType type);
  SymbolType typeOf(Symbol s) const { return types_[s]; }
  bool isRestricted(Symbol s) const { return typeOf(s) != SymbolType::external; }
  Row createRow(const std::vector<Term>& terms, double constant, Relation relation, Tag& tag);
  Symbol chooseSubject(const Row& row, const Tag& tag) const;
  bool allDummies(const Row& row) const;
  bool addWithArtificialVariable(Row row);
  void substitute(Symbol s, const Row& row);
  bool optimize(Row& objective);
  bool dualOptimize();
  // Makes `entering` basic in place of the leaving row's symbol.
  void pivot(std::map<Symbol, Row>::iterator leaving, Symbol entering);
  Symbol enteringSymbol(const Row& objective) const;
  Symbol dualEnteringSymbol(const Row& row) const;
  Symbol anyPivotableSymbol(const Row& row) const;
  std::map<Symbol, Row>::iterator leavingRow(Symbol entering);
  std::map<Symbol, Row>::iterator markerLeavingRow(Symbol marker);
  void removeConstraintEffects(const Tag& tag);
  void removeMarkerEffects(Symbol marker, double strength);
  bool canIncrease(Symbol s) const;

  // The rows and, per symbol, the basic symbols whose rows hold it (so that a substitution
  // touches only those rows).
  void setRow(Symbol basic, Row row);
  Row takeRow(std::map<Symbol, Row>::iterator it);
  template <class F>
  Row& editRow(Symbol basic, F&& edit) {
    Row& row = rows_.at(basic);
    for (const auto& [s, c] : row.cells) unlist(s, basic);
    edit(row);
    for (const auto& [s, c] : row.cells) list(s, basic);
    return row;
  }
  void list(Symbol s, Symbol basic);
  void unlist(Symbol s, Symbol basic);
  std::vector<Symbol> rowsWith(Symbol s) const;

  std::vector<SymbolType> types_{SymbolType::invalid};
  std::vector<Symbol> variableSymbols_;  // variable -> its external symbol
  std::map<Symbol, Row> rows_;
  std::vector<std::vector<Symbol>> columns_{1};  // per symbol, sorted
  std::unordered_map<ConstraintId, Tag> constraints_;
  std::vector<Symbol> infeasible_;
  Row objective_;
  Row* artificial_ = nullptr;
  ConstraintId nextId_ = 1;
};

}  // namespace platform::ui
