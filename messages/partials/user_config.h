// Hand-written members of kavro.api.types.user.Config (included inside the class body): the
// lenient lookups of the server-kept map (defined in data/user) and its writes (in api/).

 public:
  // The value of `name` as a 32-bit decimal (sign and surrounding white space allowed), or
  // `defaultValue` for a missing key or a text that does not convert.
  int32_t GetInt(std::string_view name, int32_t defaultValue) const;
  float GetFloat(std::string_view name, float defaultValue) const;
  // The value text, or `defaultValue` for a missing key.
  std::string GetString(std::string_view name, std::string defaultValue) const;

  // Sends one entry with UpdateUserConfig in a batch of its own and waits for the answer; the
  // held map changes only when that answer is merged. A failed batch has been handled there.
  static ::engine::Task<void> Set(std::string key, std::string value);
  static ::engine::Task<void> Set(std::string key, int32_t value);
  // Set("System_Tutorial_Main", value), then the analytics event "tutorial_main_<value>",
  // whether or not the server accepted it.
  static ::engine::Task<void> SetTutorialMain(int32_t value);
