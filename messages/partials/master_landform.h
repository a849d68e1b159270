// Hand-written members of master Landform (included inside the class body).

 public:
  enum class LandformType : int32_t { None = 0, Default = 1, Island = 2, RockReef = 3, Swirl = 4, Billow = 5, Ford = 6 };
  // The kind whose name equals english_name exactly; None for any other text.
  LandformType Type() const;
