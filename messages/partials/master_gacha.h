// Hand-written members of master Gacha (included inside the class body): the cached odds
// display table and the holding test.

 public:
  // The odds display table, built on the first read and kept for the row's life: the same
  // object on every read. Never null.
  const std::shared_ptr<class ProbabilityDisplayTable>& ProbabilityTable() const;
  // Whether the server clock lies within the holding period, both ends included. False for a
  // row without start_date or end_date.
  bool IsHeld() const;

 private:
  mutable std::shared_ptr<ProbabilityDisplayTable> _probabilityTable;
