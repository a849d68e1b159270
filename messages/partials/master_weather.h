// Hand-written members of master Weather (included inside the class body).

 public:
  enum class WeatherType : int32_t { None = 0, Default = 1, Storm = 2, Tempest = 3, Fog = 4, Rain = 5, Cloudburst = 6, Night = 7 };
  // The kind whose name equals english_name exactly; None for any other text.
  WeatherType Type() const;
