// Hand-written members of user Support (included inside the class body).

 public:
  // The NPC a support entry was built from (0 for a player); not part of the message (never
  // written, copied or compared).
  int32_t NpcId() const { return _npcId; }
  void SetNpcId(int32_t value) { _npcId = value; }

 private:
  int32_t _npcId = 0;

 public:
