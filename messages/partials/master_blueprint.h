// Hand-written members of master Blueprint (included inside the class body).

 public:
  // The count of cost per item id; reads the blueprint live and must not outlive it.
  class CostCount {
   public:
    explicit CostCount(const Blueprint& blueprint) : _blueprint(&blueprint) {}
    // The count of the first entry with the item id, in list order; 0 when none has it.
    int32_t operator[](int32_t itemId) const;

   private:
    const Blueprint* _blueprint;
  };

  // The first master battleark with battleark_id; null when none.
  std::shared_ptr<::kavro::api::types::master::Battleark> MasterBattleark() const;
  // How many of the blueprint item the player holds: the first inventory entry's count.
  int32_t ItemCount() const;
  // The battleark's build time as hours:mm:ss, hours counted past 24 ("25:00:00"); empty
  // without the battleark.
  std::string Time() const;
  CostCount ItemCostCount() const { return CostCount(*this); }
