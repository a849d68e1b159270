// Hand-written members of master Item (included inside the class body): kind tests by detail_id.

 public:
  // Paid or free RavEzede.
  bool IsPrism() const;
  // Admiral, rud or friend points.
  bool IsPoint() const;
  // Green, blue or red crests.
  bool IsCrest() const;
  bool IsBlueprint() const;
