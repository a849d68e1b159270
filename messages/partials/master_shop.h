// Hand-written members of master Shop (included inside the class body).

 public:
  // The Japanese label of the shop type; empty for a type outside 1 to 14.
  const std::string& ItemTypeNameDisplay() const;
